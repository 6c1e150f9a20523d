// The fake YouTube server as a program of its own, for running the application offline.
#include "servidorYouTube.h"
#include "youtubeWebFake.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char* argv[]) {
    // Thumbnails get text drawn on them, which needs a GUI application but no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("mirvane_youtube_fake"));

    QCommandLineParser opcoes;
    opcoes.setApplicationDescription(
        QStringLiteral("Offline stand-in for YouTube and the maker's web sites."));
    opcoes.addHelpOption();
    const QCommandLineOption opcaoPorta(QStringLiteral("port"),
                                        QStringLiteral("Port to listen on (default 8765)."),
                                        QStringLiteral("N"), QStringLiteral("8765"));
    opcoes.addOption(opcaoPorta);
    opcoes.process(app);

    QTextStream saida(stdout);
    QTextStream erros(stderr);
    bool ok = false;
    const uint porta = opcoes.value(opcaoPorta).toUInt(&ok);
    if (!ok || porta > 65535) {
        erros << "Invalid port: " << opcoes.value(opcaoPorta) << Qt::endl;
        return 2;
    }

    mirvane::teste::ServidorYouTube servidor;
    if (!servidor.iniciar(quint16(porta))) {
        erros << "Could not listen on 127.0.0.1:" << porta << Qt::endl;
        return 1;
    }
    const mirvane::Enderecos e = servidor.enderecos();
    saida << "Fake YouTube server at " << servidor.base() << "\n"
          << "Configure the demo build with:\n"
          << "  -DMIRVANE_SITE_URL=" << e.site << "\n"
          << "  -DMIRVANE_FEEDS_URL=" << e.feeds << "\n"
          << "  -DMIRVANE_API_URL=" << e.api << "\n"
          << "  -DMIRVANE_THUMBS_URL=" << e.miniaturas << "\n"
          << "  -DMIRVANE_MAKER_URL=" << e.fabricante << "\n"
          << "  -DMIRVANE_PRODUCT_URL=" << e.produto << "\n"
          << "  -DMIRVANE_API_V3_URL=" << e.apiV3 << "\n"
          << "  -DMIRVANE_OEMBED_URL=" << e.oembed << "\n"
          << "  -DMIRVANE_EMBED_URL=" << e.embed << "\n"
          << "  -DMIRVANE_WEB_API_URL=" << e.apiWeb << "\n"
          << "  -DMIRVANE_IFRAME_API_URL=" << servidor.enderecoApiPlayer() << "\n"
          << "It speaks YouTube's own JSON API (web, no key), an Invidious instance at "
          << mirvane::teste::instanciaInvidious(servidor.base()) << ",\n"
          << "  the 2015 feeds (v2) and today's Data API v3 and oEmbed. The v3 API takes any key but\n"
          << "  " << mirvane::teste::chaveInvalida() << " (invalid), " << mirvane::teste::chaveSemCota()
          << " (out of quota) and " << mirvane::teste::chaveSemAcesso() << " (API not enabled).\n"
          << "Some videos: " << mirvane::teste::idNormal() << ' ' << mirvane::teste::idAcentos() << ' '
          << mirvane::teste::idEmoji() << "; live: " << mirvane::teste::idAoVivo()
          << "; sign-in asked: " << mirvane::teste::idEntrarWeb()
          << "; changed page: " << mirvane::teste::idPaginaMudou() << " and the words \""
          << mirvane::teste::palavrasPaginaMudou() << "\"; a channel: " << mirvane::teste::canal60() << " ("
          << mirvane::teste::handleDoCanal(mirvane::teste::canal60()) << ")\n"
          << "Channel import (play one of its videos, add it to the library, import its channel): "
          << mirvane::teste::canal60() << " (mvc60000001), " << mirvane::teste::canal1() << " (mvu01000001), "
          << mirvane::teste::canalSegundaFalha() << " (mvf30000001, later pages fail), "
          << mirvane::teste::canalTrava() << " (mvt30000001, later pages never come)" << Qt::endl;
    return app.exec();
}
