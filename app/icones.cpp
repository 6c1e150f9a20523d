// Draws the program's icon at the sizes of the hicolor theme, from its one SVG drawing:
//   mirvane_icones DRAWING.svg OUTPUT_FOLDER SIZE...
// writes OUTPUT_FOLDER/SIZExSIZE/apps/mirvane.png for each size.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

// Parses the drawing once and renders it afresh for each size, in argument order; the first
// failure ends the run with icons already written left in place, returning 2 for bad arguments and
// 1 for read or write failures.
int main(int argc, char** argv) {
    // Qt picks its platform while the application object is constructed, so this must come first;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication aplicacao(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 4) {
        std::fputs("usage: mirvane_icones DRAWING.svg OUTPUT_FOLDER SIZE...\n", stderr);
        return 2;
    }
    QSvgRenderer desenho(args.at(1));
    if (!desenho.isValid()) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(args.at(1)));
        return 1;
    }
    for (qsizetype i = 3; i < args.size(); ++i) {
        bool ok = false;
        const int lado = args.at(i).toInt(&ok);
        if (!ok || lado <= 0 || lado > 1024) {
            std::fprintf(stderr, "not a size: %s\n", qPrintable(args.at(i)));
            return 2;
        }
        QImage imagem(lado, lado, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised pixels, which would show wherever the drawing paints
        // nothing.
        imagem.fill(Qt::transparent);
        {
            // The inner block destroys the painter, ending its work on the image before the save.
            QPainter pintor(&imagem);
            pintor.setRenderHint(QPainter::Antialiasing);
            desenho.render(&pintor);
        }
        // Both %2 markers take the same number: 48 gives 48x48/apps.
        const QString pasta = QStringLiteral("%1/%2x%2/apps").arg(args.at(2)).arg(lado);
        if (!QDir().mkpath(pasta) || !imagem.save(pasta + QStringLiteral("/mirvane.png"))) {
            std::fprintf(stderr, "cannot write into %s\n", qPrintable(pasta));
            return 1;
        }
    }
    return 0;
}
