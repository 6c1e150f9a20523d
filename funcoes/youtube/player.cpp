#include "youtube/player.h"

#include "base/catalogo.h"
#include "base/enderecos.h"
#include "youtube/registros.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace mirvane {

QString montarEnderecoPlayer(const QString& idVideo, bool autoplay, qint64 inicio) {
    QString r = enderecos().site + QStringLiteral("/v/") + idVideo +
                QStringLiteral("?enablejsapi=1&modestbranding=1&showinfo=0&fs=0&rel=0");
    if (autoplay)
        r += QStringLiteral("&autoplay=1");
    if (inicio > 0)
        r += QStringLiteral("&start=") + QString::number(inicio);
    return r;
}

InicioVideo decidirInicio(qint64 tempoSalvo, qint64 inicioPedido, const std::function<qint64()>& retomada) {
    if (tempoSalvo > 0)
        return {tempoSalvo, false};
    if (inicioPedido > 0)
        return {inicioPedido, false};
    const qint64 deixado = retomada ? retomada() : -1;
    if (deixado > 0)
        return {deixado, true};
    return {};
}

namespace {

QString& apiPlayer() {
    static QString endereco = QStringLiteral(MIRVANE_IFRAME_API_URL);
    return endereco;
}

// A JSON value written into a script element: "</" cannot end the element early.
QString valorScript(const QJsonValue& valor) {
    QJsonArray a{valor};
    QString t = QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact));
    t = t.mid(1, t.size() - 2);
    t.replace(QLatin1String("</"), QLatin1String("<\\/"));
    return t;
}

} // namespace

QString enderecoApiPlayer() {
    return apiPlayer();
}

void definirEnderecoApiPlayer(const QString& endereco) {
    apiPlayer() = endereco;
}

QString montarPaginaPlayerApi(const PaginaPlayerApi& pagina) {
    QJsonObject mensagens;
    for (auto it = pagina.mensagensErro.cbegin(); it != pagina.mensagensErro.cend(); ++it)
        mensagens.insert(QString::number(it.key()), it.value());
    QJsonObject variaveis{
        {QStringLiteral("autoplay"), 1},    {QStringLiteral("rel"), 0},
        {QStringLiteral("fs"), 1},          {QStringLiteral("enablejsapi"), 1},
        {QStringLiteral("playsinline"), 1}, {QStringLiteral("origin"), origemDe(enderecos().paginaPlayer)}};
    if (pagina.inicio > 0)
        variaveis.insert(QStringLiteral("start"), pagina.inicio);
    QString r = QStringLiteral(
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
        "<meta name=\"referrer\" content=\"strict-origin-when-cross-origin\">"
        "<style>html,body{margin:0;height:100%;overflow:hidden;background:#000}"
        "#player,iframe{display:block;border:0;width:100%;height:100%}"
        "#erro{display:none;box-sizing:border-box;height:100%;padding:24px;color:#ddd;"
        "font:14px Tahoma,sans-serif;text-align:center;align-items:center;justify-content:center}"
        "</style></head><body><div id=\"player\"></div><div id=\"erro\"></div><script>\n"
        "var ID=[id],VARS=[vars],MSG=[msg],NOME=[nome],VOL=[vol],SALTO=[salto];\n"
        "var ponte=null,fila=[],player=null,relogio=null,ref=null,tocou=false,nivel=null,pedido=null;\n"
        "function enviar(n,a){if(ponte)ponte[n].apply(ponte,a);else fila.push([n,a]);}\n"
        "function tempo(){return [player.getCurrentTime()||0,player.getDuration()||0];}\n"
        "function taxa(){return (player.getPlaybackRate&&player.getPlaybackRate())||1;}\n"
        // Where playback is against where its course alone would have taken it since the last look: a
        // difference past SALTO is a jump made in the player's own controls. Nothing is a jump before
        // the first play (that is where the video starts), nor a stop or the end, after which the
        // player starts over.
        "function medir(s){var t=tempo(),agora=performance.now(),salto=false;"
        "if(ref&&tocou&&s!==0&&s!==5&&s!==-1){"
        "var e=ref.p+(ref.anda?(agora-ref.t)/1000*taxa():0);salto=Math.abs(t[0]-e)>SALTO;}"
        "ref={p:s===0?0:t[0],t:agora,anda:s===1};return {t:t,salto:salto};}\n"
        // The volume has no event: it is looked at with the position. Right after a change of ours the
        // player may still answer the old value, which is no change of the user's.
        "function lerVolume(){return [Math.round(player.getVolume()),!!player.isMuted()];}\n"
        "function volume(){var v=lerVolume();"
        "if(pedido){if((v[0]===pedido[0]&&v[1]===pedido[1])||performance.now()>pedido[2])pedido=null;"
        "else return;}"
        "if(!nivel||nivel[0]!==v[0]||nivel[1]!==v[1]){nivel=v;enviar('volume',v);}}\n"
        "function aplicarVolume(n,m){player.setVolume(n);if(m)player.mute();else player.unMute();"
        "nivel=[n,m];var v=lerVolume();pedido=v[0]===n&&v[1]===m?null:[n,m,performance.now()+3000];}\n"
        "function tique(){var s=player.getPlayerState(),m=medir(s);"
        "if(m.salto)enviar('saltou',m.t);else if(s===1)enviar('posicao',m.t);volume();}\n"
        "function mostrarErro(c){var t=MSG[String(c)]||String(MSG['0']||'').replace('%d',c);"
        "var f=document.querySelector('iframe');if(f)f.style.display='none';"
        "document.getElementById('player').style.display='none';"
        "var e=document.getElementById('erro');e.textContent=t;e.style.display='flex';}\n"
        "function executar(n,v){if(!player||!player.playVideo)return;"
        "if(n==='play')player.playVideo();else if(n==='pause')player.pauseVideo();"
        "else if(n==='stop')player.stopVideo();"
        "else if(n==='seek'){ref={p:v,t:performance.now(),anda:player.getPlayerState()===1};"
        "player.seekTo(v,true);"
        "enviar('posicao',[v,player.getDuration()||0]);}"
        "else if(n==='volume'){var k=Math.round(v*100);aplicarVolume(k,k>0?false:!!(nivel&&nivel[1]));}}\n"
        "if(window.qt&&qt.webChannelTransport)new QWebChannel(qt.webChannelTransport,function(c){"
        "ponte=c.objects[NOME];ponte.comando.connect(executar);"
        "var f=fila;fila=[];f.forEach(function(m){ponte[m[0]].apply(ponte,m[1]);});});\n"
        "function onYouTubeIframeAPIReady(){player=new YT.Player('player',{width:'100%',height:'100%',"
        "videoId:ID,playerVars:VARS,events:{"
        "onReady:function(){if(VOL)aplicarVolume(VOL[0],VOL[1]);enviar('pronto',tempo());volume();"
        "relogio=setInterval(tique,1000);},"
        // The look starts over with each state, so that the position is a whole number of seconds
        // into playback, as a clock of the program's that starts with it expects.
        "onStateChange:function(e){var m=medir(e.data);if(m.salto)enviar('saltou',m.t);"
        "enviar('estado',[e.data].concat(m.t));if(e.data===1)tocou=true;"
        "if(relogio){clearInterval(relogio);relogio=setInterval(tique,1000);}},"
        "onError:function(e){clearInterval(relogio);relogio=null;mostrarErro(e.data);enviar('erro',[e.data]);"
        "}"
        "}});}\n"
        "</script><script src=[api]></script></body></html>\n");
    r.replace(QLatin1String("[id]"), valorScript(pagina.idVideo));
    r.replace(QLatin1String("[vars]"), valorScript(variaveis));
    r.replace(QLatin1String("[nome]"), valorScript(QString::fromLatin1(nomeObjetoPlayer)));
    r.replace(QLatin1String("[vol]"), pagina.volume < 0
                                          ? QStringLiteral("null")
                                          : valorScript(QJsonArray{pagina.volume, pagina.mudo}));
    r.replace(QLatin1String("[salto]"), QString::number(limiteSalto));
    r.replace(QLatin1String("[api]"), u'"' + enderecoApiPlayer().toHtmlEscaped() + u'"');
    // Last: the texts of the language file are the only ones that could hold a placeholder.
    r.replace(QLatin1String("[msg]"), valorScript(mensagens));
    return r;
}

QString montarInformacao(const DadosVideo& video, const Catalogo& catalogo) {
    QString r =
        QStringLiteral("<font color=\"yellow\"><b>[titulo_visualizacao]:</b></font> [total_visualizacao] "
                       "\u203A <font color=\"yellow\"><b>[titulo_autor] </b></font> [autor] <i>[sep]</i> "
                       "[data] \u203A <font color=\"green\"><b>\u2022</b></font> [gostei] \u203A "
                       "<font color=\"red\"><b>\u2022</b></font> [nao_gostei]");
    // Order matters: a value holding a later placeholder is replaced again. Values from the feed are
    // escaped, so a name cannot bring markup (pictures, links) into the label.
    r.replace(QLatin1String("[titulo_visualizacao]"), catalogo.texto(5));
    r.replace(QLatin1String("[titulo_autor]"), catalogo.texto(6));
    r.replace(QLatin1String("[total_visualizacao]"), video.visualizacoes.toHtmlEscaped());
    r.replace(QLatin1String("[autor]"), video.autor.toHtmlEscaped());
    r.replace(QLatin1String("[data]"), video.parcial && video.dataEnvio.isEmpty()
                                           ? QStringLiteral("X")
                                           : video.dataEnvio.toHtmlEscaped());
    r.replace(QLatin1String("[sep]"), catalogo.texto(7));
    r.replace(QLatin1String("[gostei]"), video.gostei.toHtmlEscaped());
    r.replace(QLatin1String("[nao_gostei]"), video.naoGostei.toHtmlEscaped());
    return r;
}

} // namespace mirvane
