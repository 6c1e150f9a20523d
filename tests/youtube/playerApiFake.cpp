// Stand-in for the player API script of today's YouTube: the same YT.Player, events and controls,
// playing each catalogue video on a clock instead of a media stream, so that tests can reach the end of
// an hour-long video in seconds.
#include "servidorYouTube.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace mirvane::teste {

// The path has to stay equal to the one responderSite() compares with, or the script is answered
// with a 404.
QString ServidorYouTube::enderecoApiPlayer() const {
    return base() + QStringLiteral("/youtube.com/iframe_api");
}

// The script is a template with four bracketed marks that are filled in from the query and the
// catalogue. The query belongs to the script's own address, so a test picks the speed there: with
// velocidade=60 a video of 3600 seconds ends after one minute.
ServidorYouTube::Resposta ServidorYouTube::responderApiPlayer(const Requisicao& r) const {
    const QUrlQuery q = r.parametros();
    // velocidade: seconds of video per second of clock; erro: the code every video fails with.
    const double velocidade = q.hasQueryItem(QStringLiteral("velocidade"))
                                  ? q.queryItemValue(QStringLiteral("velocidade")).toDouble()
                                  : 1.0;
    // A missing or non-numeric value converts to 0, which the script takes as no forced error.
    const int erro = q.queryItemValue(QStringLiteral("erro")).toInt();
    QJsonObject duracoes;
    for (const VideoAmostra& v : catalogo())
        duracoes.insert(v.id, double(v.segundos));
    // While playing (state 1) the position is worked out on demand as base + elapsed seconds *
    // VEL: base 30, speed 60 and 2 seconds give 150. In other states pos holds it. Whoever changes
    // the position must reset base and t0 together and call agendar(), whose timer reports state 0
    // after the remaining time. The first events wait 50 ms, so the caller already holds the
    // object when onReady comes. An id outside DUR gets onError with 100.
    QString js = QStringLiteral(R"JS((function(){
var VEL=[vel],ERRO=[erro],EMBED=[embed],DUR=[dur];
function Player(el,o){
  this.o=o||{};this.id=this.o.videoId;this.vars=this.o.playerVars||{};
  this.dur=DUR[this.id];this.pos=this.vars.start||0;this.base=this.pos;this.t0=0;this.st=-1;this.fim=null;
  var alvo=typeof el==='string'?document.getElementById(el):el;
  var f=document.createElement('iframe');f.id=alvo.id;f.setAttribute('allow','autoplay');
  var q=[];for(var k in this.vars)q.push(encodeURIComponent(k)+'='+encodeURIComponent(this.vars[k]));
  f.src=EMBED+'/embed/'+this.id+'?'+q.join('&');alvo.parentNode.replaceChild(f,alvo);this.f=f;
  var self=this;
  setTimeout(function(){
    self.ev('onReady',{target:self});
    if(ERRO||self.dur===undefined){self.ev('onError',{target:self,data:ERRO||100});return;}
    if(self.vars.autoplay)self.playVideo();
  },50);
}
var P=Player.prototype;
P.ev=function(n,e){var f=this.o.events&&this.o.events[n];if(f)f(e);};
P.mudar=function(s){this.st=s;this.ev('onStateChange',{target:this,data:s});};
P.agora=function(){return Math.min(this.dur,this.base+(performance.now()-this.t0)/1000*VEL);};
P.agendar=function(){var self=this;clearTimeout(this.fim);
  this.fim=setTimeout(function(){self.pos=self.dur;self.mudar(0);},Math.max(0,(this.dur-this.base)*1000/VEL));};
P.getCurrentTime=function(){return this.st===1?this.agora():this.pos;};
P.getDuration=function(){return this.dur||0;};
P.getPlayerState=function(){return this.st;};
P.getIframe=function(){return this.f;};
P.playVideo=function(){if(this.dur===undefined||this.st===1)return;if(this.st===0)this.pos=0;
  this.base=this.pos;this.t0=performance.now();this.mudar(1);this.agendar();};
P.pauseVideo=function(){if(this.st!==1)return;this.pos=this.agora();clearTimeout(this.fim);this.mudar(2);};
P.stopVideo=function(){clearTimeout(this.fim);this.pos=0;this.mudar(5);};
P.seekTo=function(s){s=Math.max(0,Math.min(s,this.dur));
  if(this.st===2){this.pos=s;return;}
  this.pos=s;this.base=s;this.t0=performance.now();if(this.st!==1)this.mudar(1);this.agendar();};
P.destroy=function(){clearTimeout(this.fim);};
window.YT={Player:Player,PlayerState:{UNSTARTED:-1,ENDED:0,PLAYING:1,PAUSED:2,BUFFERING:3,CUED:5}};
if(typeof window.onYouTubeIframeAPIReady==='function')window.onYouTubeIframeAPIReady();
})();
)JS");
    // The script divides by the speed to set its end timer, so zero, negative or unreadable values
    // fall back to 1.
    js.replace(QLatin1String("[vel]"), QString::number(velocidade > 0 ? velocidade : 1.0));
    js.replace(QLatin1String("[erro]"), QString::number(erro));
    // The mark stands bare in the template, so the quotes that make it a script string are added
    // here.
    js.replace(QLatin1String("[embed]"), u'"' + enderecos().embed + u'"');
    // Compact JSON is also a valid script object literal, so DUR[id] gives the seconds directly.
    js.replace(QLatin1String("[dur]"),
               QString::fromUtf8(QJsonDocument(duracoes).toJson(QJsonDocument::Compact)));
    return Resposta{200, QByteArray("text/javascript; charset=UTF-8"), js.toUtf8()};
}

} // namespace mirvane::teste
