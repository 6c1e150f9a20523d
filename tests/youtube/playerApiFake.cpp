// Stand-in for the player API script of today's YouTube: the same YT.Player, events and controls,
// playing each catalogue video on a clock instead of a media stream, so that tests can reach the end of
// an hour-long video in seconds. As the real one, it knows no length before the video starts to load,
// buffers a moment after a jump while playing (a jump while paused stays paused) and has a volume of
// its own (0-100 and a mute) that its controls and setVolume change alike.
#include "servidorYouTube.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace mirvane::teste {

// The path has to stay equal to the one responderSite() compares with, or the script is answered
// with a 404.
QString ServidorYouTube::enderecoApiPlayer() const {
    return base() + QStringLiteral("/youtube.com/iframe_api");
}

ServidorYouTube::Resposta ServidorYouTube::responderApiPlayer(const Requisicao& r) const {
    const QUrlQuery q = r.parametros();
    // velocidade: seconds of video per second of clock; erro: the code every video fails with.
    const double velocidade = q.hasQueryItem(QStringLiteral("velocidade"))
                                  ? q.queryItemValue(QStringLiteral("velocidade")).toDouble()
                                  : 1.0;
    const int erro = q.queryItemValue(QStringLiteral("erro")).toInt();
    QJsonObject duracoes;
    for (const VideoAmostra& v : catalogo())
        duracoes.insert(v.id, double(v.segundos));
    QString js = QStringLiteral(R"JS((function(){
var VEL=[vel],ERRO=[erro],EMBED=[embed],DUR=[dur],CARGA=250;
function Player(el,o){
  this.o=o||{};this.id=this.o.videoId;this.vars=this.o.playerVars||{};
  this.dur=DUR[this.id];this.pos=this.vars.start||0;this.base=this.pos;this.t0=0;this.st=-1;this.fim=null;
  this.carga=null;this.meta=false;this.vol=100;this.mudo=false;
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
P.parar=function(){clearTimeout(this.fim);clearTimeout(this.carga);this.carga=null;};
P.andar=function(){this.base=this.pos;this.t0=performance.now();this.meta=true;this.mudar(1);this.agendar();};
// A jump while playing loads the new place first, as the real player buffers.
P.carregar=function(){var self=this;this.parar();this.meta=true;this.mudar(3);
  this.carga=setTimeout(function(){self.carga=null;self.andar();},CARGA);};
P.getCurrentTime=function(){return this.st===1?this.agora():this.pos;};
// The length is known once the video has started to load, 0 before.
P.getDuration=function(){return this.meta?this.dur||0:0;};
P.getPlayerState=function(){return this.st;};
P.getPlaybackRate=function(){return VEL;};
P.getIframe=function(){return this.f;};
P.getVolume=function(){return this.vol;};
P.setVolume=function(v){this.vol=Math.max(0,Math.min(100,Math.round(v)));};
P.isMuted=function(){return this.mudo;};
P.mute=function(){this.mudo=true;};
P.unMute=function(){this.mudo=false;};
P.playVideo=function(){if(this.dur===undefined||this.st===1||this.st===3)return;if(this.st===0)this.pos=0;
  this.andar();};
P.pauseVideo=function(){if(this.st!==1&&this.st!==3)return;if(this.st===1)this.pos=this.agora();this.parar();
  this.mudar(2);};
P.stopVideo=function(){this.parar();this.pos=0;this.mudar(5);};
P.seekTo=function(s){s=Math.max(0,Math.min(s,this.dur));this.pos=s;
  if(this.st===2)return;
  this.carregar();};
P.destroy=function(){this.parar();};
window.YT={Player:Player,PlayerState:{UNSTARTED:-1,ENDED:0,PLAYING:1,PAUSED:2,BUFFERING:3,CUED:5}};
if(typeof window.onYouTubeIframeAPIReady==='function')window.onYouTubeIframeAPIReady();
})();
)JS");
    js.replace(QLatin1String("[vel]"), QString::number(velocidade > 0 ? velocidade : 1.0));
    js.replace(QLatin1String("[erro]"), QString::number(erro));
    js.replace(QLatin1String("[embed]"), u'"' + enderecos().embed + u'"');
    js.replace(QLatin1String("[dur]"),
               QString::fromUtf8(QJsonDocument(duracoes).toJson(QJsonDocument::Compact)));
    return Resposta{200, QByteArray("text/javascript; charset=UTF-8"), js.toUtf8()};
}

} // namespace mirvane::teste
