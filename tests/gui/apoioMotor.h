#pragma once

// What the window tests ask of the web engine's pages and processes.
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QTimer>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace mirvane::teste {

// Runs a script in the view's page and gives its result; an empty value when the page has not
// answered within ten seconds, so that a test fails rather than hangs.
inline QVariant rodarScript(QWebEngineView* visao, const QString& script) {
    QVariant resultado;
    QEventLoop espera;
    visao->page()->runJavaScript(script, [&](const QVariant& v) {
        resultado = v;
        espera.quit();
    });
    QTimer::singleShot(10000, &espera, &QEventLoop::quit);
    espera.exec();
    return resultado;
}

// The web engine's processes (QtWebEngineProcess) under this one, its zygotes and their pages; none
// while nothing has started the engine.
inline int processosMotor() {
    QHash<qint64, qint64> pais;
    QHash<qint64, QByteArray> programas;
    for (const QString& d : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool ok = false;
        const qint64 pid = d.toLongLong(&ok);
        if (!ok)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        QFile linha(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!stat.open(QIODevice::ReadOnly) || !linha.open(QIODevice::ReadOnly))
            continue;
        const QByteArray s = stat.readAll();
        const QList<QByteArray> campos = s.mid(s.lastIndexOf(')') + 2).split(' ');
        if (campos.size() > 1)
            pais.insert(pid, campos.at(1).toLongLong());
        programas.insert(pid, linha.readAll().split('\0').constFirst());
    }
    const qint64 eu = QCoreApplication::applicationPid();
    int n = 0;
    for (auto it = programas.cbegin(); it != programas.cend(); ++it) {
        if (!it.value().endsWith("QtWebEngineProcess"))
            continue;
        qint64 p = pais.value(it.key());
        for (int i = 0; i < 16 && p > 1 && p != eu; ++i)
            p = pais.value(p);
        if (p == eu)
            ++n;
    }
    return n;
}

} // namespace mirvane::teste
