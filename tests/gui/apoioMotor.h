#pragma once

// What the window tests ask of the web engine's pages.
#include <QEventLoop>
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

} // namespace mirvane::teste
