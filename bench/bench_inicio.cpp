// Start-up cost of the program: time from the process start to the main window shown, and the
// resident memory once it is up, with the web engine player or with a plain stand-in.
// Prints one line: "<ms to shown> <rss of this process KiB> <rss with child processes KiB>".
// The start time comes from the caller (MIRVANE_INICIO_NS, CLOCK_REALTIME nanoseconds taken just
// before the program was started), see medir_inicio.sh.
#include "aparencia.h"
#include "aplicacao.h"
#include "base/enderecos.h"
#include "base/pastas.h"
#include "navegador.h"
#include "unitPrincipal.h"

#include "nucleo/nucleo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <ctime>

namespace {

qint64 agoraNs() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

qint64 rssKiB(const QString& pid) {
    QFile f(QStringLiteral("/proc/") + pid + QStringLiteral("/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& linha : f.readAll().split('\n'))
        if (linha.startsWith("VmRSS:"))
            return linha.mid(6).trimmed().split(' ').constFirst().toLongLong();
    return 0;
}

// This process and every process it started (the web engine's helpers).
qint64 rssComFilhos() {
    const QString eu = QString::number(QCoreApplication::applicationPid());
    qint64 total = rssKiB(eu);
    const auto pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& pid : pids) {
        QFile stat(QStringLiteral("/proc/") + pid + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray s = stat.readAll();
        const auto fim = s.lastIndexOf(')');
        const QList<QByteArray> campos = s.mid(fim + 2).split(' ');
        if (campos.size() > 1 && campos.at(1) == eu.toLatin1())
            total += rssKiB(pid);
    }
    return total;
}

} // namespace

int main(int argc, char** argv) {
    const bool semMotor = argc > 1 && qstrcmp(argv[1], "--sem-motor") == 0;
    QTemporaryDir casa;
    qputenv("XDG_DATA_HOME", casa.path().toUtf8());
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    mirvane::Aplicacao aplicacao(argc, argv);
    const QByteArray dados = qgetenv("MIRVANE_DADOS_FONTE");
    if (!dados.isEmpty())
        mirvane::definirPastaAplicativo(QString::fromUtf8(dados));
    // Nothing answers on this port: the start page fails at once, as offline.
    mirvane::Enderecos e = mirvane::enderecosPadrao();
    e.fabricante = QStringLiteral("http://127.0.0.1:9");
    mirvane::definirEnderecos(e);
    if (semMotor)
        mirvane::Navegador::definirFabrica([](QWidget* pai) { return new mirvane::NavegadorSimples(pai); });
    mirvane::aplicarAparencia(aplicacao);
    mirvane::Nucleo nucleo;
    mirvane::TformPrincipalYTB janela(nucleo);
    janela.show();
    qint64 mostrada = 0;
    QTimer::singleShot(0, &janela, [&] { mostrada = agoraNs(); });
    QTimer::singleShot(1500, &aplicacao, &QCoreApplication::quit);
    aplicacao.exec();
    const qint64 inicio = qgetenv("MIRVANE_INICIO_NS").toLongLong();
    std::printf("%.1f %lld %lld\n", inicio > 0 ? double(mostrada - inicio) / 1e6 : -1.0,
                static_cast<long long>(rssKiB(QString::number(QCoreApplication::applicationPid()))),
                static_cast<long long>(rssComFilhos()));
    return 0;
}
