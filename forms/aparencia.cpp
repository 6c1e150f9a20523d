#include "aparencia.h"

#include "base/pastas.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QPalette>
#include <QStyleFactory>

namespace mirvane {

namespace {
QString& familiaTahoma() {
    static QString f;
    return f;
}
} // namespace

QFont fonteTahoma(int pontos) {
    QFont f(familiaTahoma().isEmpty() ? QFontDatabase::systemFont(QFontDatabase::GeneralFont).family()
                                      : familiaTahoma());
    f.setPointSize(pontos);
    return f;
}

void aplicarAparencia(QApplication& aplicacao) {
    for (const char* caminho :
         {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/fonts/truetype/wine/tahoma.ttf"}) {
        const int id = QFontDatabase::addApplicationFont(QLatin1String(caminho));
        // addApplicationFont gives -1 when the file cannot be loaded. The first path that yields a
        // family wins and the loop stops there; if none does, the family name stays empty and
        // fonteTahoma falls back.
        if (id >= 0 && !QFontDatabase::applicationFontFamilies(id).isEmpty()) {
            familiaTahoma() = QFontDatabase::applicationFontFamilies(id).constFirst();
            break;
        }
    }
    // Has to come after the loop, which fills in the family name that fonteTahoma uses.
    aplicacao.setFont(fonteTahoma(8));
    aplicacao.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    QPalette p;
    const QColor fundo(43, 43, 43), base(30, 30, 30), texto(225, 225, 225), realce(27, 161, 226);
    p.setColor(QPalette::Window, fundo);
    p.setColor(QPalette::WindowText, texto);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, fundo);
    p.setColor(QPalette::ToolTipBase, Qt::black);
    p.setColor(QPalette::ToolTipText, texto);
    p.setColor(QPalette::Text, texto);
    p.setColor(QPalette::Button, QColor(58, 58, 58));
    p.setColor(QPalette::ButtonText, texto);
    p.setColor(QPalette::BrightText, Qt::white);
    p.setColor(QPalette::Highlight, realce);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, realce);
    // The calls above name no colour group and so set all of them, disabled included. These three
    // must come later, or the grey would be overwritten.
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(120, 120, 120));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(120, 120, 120));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(120, 120, 120));
    aplicacao.setPalette(p);

    QFile estilo(pastaAplicativo() + QStringLiteral("estilo.qss"));
    // When the sheet cannot be opened, the style and palette set above stand on their own.
    if (estilo.open(QIODevice::ReadOnly))
        aplicacao.setStyleSheet(QString::fromUtf8(estilo.readAll()));
}

} // namespace mirvane
