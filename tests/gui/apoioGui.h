#pragma once

// Shared ground of the window tests: a private home for every run (data, documents and temporary
// folders), the program's data folder from the sources, the fake YouTube server standing in for
// the network, a recorder in place of message boxes and file dialogs, and the finds by name that
// reach the windows' controls (apoioJanelas.h).
#include "aparencia.h"
#include "aplicacao.h"
#include "nucleo/configuracao.h"
#include "base/arquivoIni.h"
#include "base/enderecos.h"
#include "base/pastas.h"
#include "dialogos.h"
#include "gui/apoioJanelas.h"
#include "servidorYouTube.h"
#include "youtube/player.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace mirvane::teste {

// Every box and file dialog that would have been shown.
struct Gravador {
    QList<dialogos::Pedido> pedidos;
    QStringList respostas; // answers given in order to questions and file dialogs ("yes", "no", a path)

    void instalar() {
        dialogos::definirRespondedor([this](const dialogos::Pedido& p) {
            pedidos.append(p);
            if (p.tipo == dialogos::Pedido::Tipo::mensagem)
                return QString();
            return respostas.isEmpty() ? QString() : respostas.takeFirst();
        });
    }
    QStringList textos() const {
        QStringList t;
        for (const auto& p : pedidos)
            t.append(p.texto);
        return t;
    }
    void limpar() { pedidos.clear(); }
};

// Answers the next modal window that opens: acao gets it, and should close it. When a find in acao
// fails (the test has failed), the window is closed here so that the test does not hang on it.
inline void quandoModalAbrir(std::function<void(QWidget*)> acao) {
    auto tentar = std::make_shared<std::function<void()>>();
    *tentar = [acao, tentar]() {
        if (QWidget* w = QApplication::activeModalWidget()) {
            try {
                acao(w);
            } catch (const FalhaAchado&) {
                if (auto* d = qobject_cast<QDialog*>(w))
                    d->reject();
                else
                    w->close();
            }
            return;
        }
        QTimer::singleShot(20, *tentar);
    };
    QTimer::singleShot(0, *tentar);
}

// Chooses a language through the main window's menu, by the name its file gives.
inline void escolherIdioma(const QString& nome) {
    quandoModalAbrir([nome](QWidget* w) {
        auto* lista = w->findChild<QComboBox*>(QStringLiteral("cmbIdiomas"));
        QVERIFY(lista);
        lista->setCurrentIndex(lista->findText(nome));
        QVERIFY(lista->currentIndex() >= 0);
        static_cast<QDialog*>(w)->accept();
    });
    acionar("mpopIdiomas");
}

// Prepares the environment before the application object exists.
inline QTemporaryDir* prepararAmbiente(const char* idioma = "en_US.UTF-8") {
    static QTemporaryDir casa;
    qputenv("HOME", casa.path().toUtf8());
    qputenv("XDG_DATA_HOME", (casa.path() + QStringLiteral("/.local/share")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (casa.path() + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_CACHE_HOME", (casa.path() + QStringLiteral("/.cache")).toUtf8());
    qputenv("TMPDIR", (casa.path() + QStringLiteral("/tmp")).toUtf8());
    QDir(casa.path()).mkpath(QStringLiteral("tmp"));
    QDir(casa.path()).mkpath(QStringLiteral("Documents"));
    qputenv("LANG", idioma);
    qputenv("LC_ALL", idioma);
    // Offscreen, keeping a screen of its own that a run may give the platform (offscreen:configfile=...).
    if (!qgetenv("QT_QPA_PLATFORM").startsWith("offscreen"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").isEmpty())
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu --disable-background-networking "
                                              "--disable-component-update --disable-sync");
    return &casa;
}

// The program's data (languages, templates, default settings) straight from the sources.
inline void usarDadosDaFonte() {
    const QByteArray fonte = qgetenv("MIRVANE_DADOS_FONTE");
    if (!fonte.isEmpty())
        definirPastaAplicativo(QString::fromUtf8(fonte));
}

// A fresh install talks to today's YouTube; tests of the 2015 behaviour choose that service in the
// settings, as a user would.
inline void usarServicoV2(Configuracao& config) {
    config.gravarTexto(Configuracao::Chave::servico, QStringLiteral("v2"));
}

// Tests of the Data API v3 behaviour choose it: a fresh install is on the keyless web service. As
// Options writes it, with instancia: a v3 without it and without a key is an old default, read as web.
inline void usarServicoV3(Configuracao& config) {
    config.gravarTexto(Configuracao::Chave::servico, QStringLiteral("v3"));
    config.gravarTexto(Configuracao::Chave::instancia, config.texto(Configuracao::Chave::instancia));
}

// No page of a test loads the player API script from the internet: a test that plays gives the fake
// server's (ServidorYouTube::enderecoApiPlayer).
inline void semApiPlayerDeFora() {
    definirEnderecoApiPlayer(QStringLiteral("http://127.0.0.1:9/iframe_api"));
}

// Saves a picture of a window for a person to look at.
inline void guardarImagem(QWidget* janela, const QString& nome) {
    const QString pasta = QString::fromUtf8(qgetenv("MIRVANE_IMAGENS"));
    if (pasta.isEmpty())
        return;
    QTest::qWait(800); // web views paint a moment after their page is complete
    janela->grab().save(pasta + u'/' + nome + QStringLiteral(".png"));
}

} // namespace mirvane::teste

// main() of a window test: environment first, then the application object with the program's look. A
// failed find that left a test function ends the run, failed.
#define MIRVANE_TESTE_GUI(Classe, idioma)                                                                    \
    int main(int argc, char** argv) {                                                                        \
        mirvane::teste::prepararAmbiente(idioma);                                                            \
        mirvane::escolherDesenho();                                                                          \
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);                                          \
        mirvane::Aplicacao aplicacao(argc, argv);                                                            \
        mirvane::teste::usarDadosDaFonte();                                                                  \
        mirvane::teste::semApiPlayerDeFora();                                                                \
        mirvane::aplicarAparencia(aplicacao);                                                                \
        Classe teste;                                                                                        \
        try {                                                                                                \
            return QTest::qExec(&teste, argc, argv);                                                         \
        } catch (const mirvane::teste::FalhaAchado&) {                                                       \
            return 1;                                                                                        \
        }                                                                                                    \
    }
