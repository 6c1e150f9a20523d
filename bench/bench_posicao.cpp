// What the position reports of a playing video cost: processor time of the program and of the
// engine's processes, and their resident memory, over 30 s of playback against the local fake
// server, with the once-a-second reports (default) or with them stopped in the page
// (--sem-relatorio). Prints one line per run; compare the two.
#include "aparencia.h"
#include "aplicacao.h"
#include "base/enderecos.h"
#include "base/pastas.h"
#include "controlePlayer.h"
#include "gui/apoioJanelas.h"
#include "gui/apoioPrincipal.h"
#include "navegador.h"
#include "servidorYouTube.h"
#include "sessaoPlayer.h"
#include "youtube/player.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <unistd.h>

namespace {

// Processor ticks (user + system) and resident KiB of this process and of every process whose
// parent chain leads to it (the engine's helpers).
struct Consumo {
    long long ticks = 0;
    long long kib = 0;
};

Consumo medir() {
    const qint64 eu = QCoreApplication::applicationPid();
    QHash<qint64, qint64> pais;
    QHash<qint64, Consumo> por;
    for (const QString& d : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool ok = false;
        const qint64 pid = d.toLongLong(&ok);
        if (!ok)
            continue;
        QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray linha = f.readAll();
        const QList<QByteArray> c = linha.mid(linha.lastIndexOf(')') + 2).split(' ');
        if (c.size() < 22)
            continue;
        pais.insert(pid, c[1].toLongLong());
        por.insert(pid, Consumo{c[11].toLongLong() + c[12].toLongLong(), c[21].toLongLong() * 4});
    }
    Consumo total;
    for (auto it = por.cbegin(); it != por.cend(); ++it) {
        qint64 p = it.key();
        for (int i = 0; i < 64 && p > 1 && p != eu; ++i)
            p = pais.value(p, 0);
        if (p == eu) {
            total.ticks += it.value().ticks;
            total.kib += it.value().kib;
        }
    }
    return total;
}

} // namespace

int main(int argc, char** argv) {
    const bool semRelatorio = argc > 1 && qstrcmp(argv[1], "--sem-relatorio") == 0;
    QTemporaryDir casa;
    qputenv("XDG_DATA_HOME", casa.path().toUtf8());
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    mirvane::Aplicacao aplicacao(argc, argv);
    const QByteArray dados = qgetenv("MIRVANE_DADOS_FONTE");
    if (!dados.isEmpty())
        mirvane::definirPastaAplicativo(QString::fromUtf8(dados));
    mirvane::teste::ServidorYouTube servidor;
    if (!servidor.iniciar())
        return 1;
    mirvane::Enderecos e = servidor.enderecos();
    e.paginaPlayer = QStringLiteral("http://player.mirvane.test/pagina");
    mirvane::definirEnderecos(e);
    mirvane::definirEnderecoApiPlayer(servidor.enderecoApiPlayer());
    mirvane::aplicarAparencia(aplicacao);
    mirvane::Nucleo nucleo;
    mirvane::TformPrincipalYTB janela(nucleo);
    janela.show();
    if (!QTest::qWaitForWindowExposed(&janela))
        return 1;
    mirvane::teste::controle<QLineEdit>(&janela, "txtVideo")
        ->setText(mirvane::enderecoAssistir(mirvane::teste::idLongo()));
    mirvane::teste::controle<QPushButton>(&janela, "btnPlay")->click();
    mirvane::ControlePlayer* controle = mirvane::teste::sessaoDe(janela)->controle();
    if (!QTest::qWaitFor([&] { return controle->estado() == mirvane::ControlePlayer::Estado::tocando; },
                         30000))
        return 1;
    if (semRelatorio) {
        bool feito = false;
        mirvane::teste::controle<mirvane::Navegador>(&janela, "webNavega")
            ->visao()
            ->page()
            ->runJavaScript(QStringLiteral("tique=function(){};clearInterval(relogio);relogio=null;true"),
                            [&](const QVariant&) { feito = true; });
        if (!QTest::qWaitFor([&] { return feito; }, 10000))
            return 1;
    }
    QTest::qWait(5000); // the engine settles
    const Consumo antes = medir();
    QTest::qWait(30000);
    const Consumo depois = medir();
    const double ticks = double(sysconf(_SC_CLK_TCK));
    std::printf("%s: processor %.2f s in 30 s (%.2f%%), resident %lld KiB, player at %.0f s\n",
                semRelatorio ? "without reports" : "with reports", (depois.ticks - antes.ticks) / ticks,
                100.0 * (depois.ticks - antes.ticks) / ticks / 30.0, depois.kib, controle->posicao());
    return 0;
}
