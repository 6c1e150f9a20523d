// The language files as shipped: every one holds every message of the English file, with the same
// placeholders in the same order, since the catalogue fills them in order; the templates' names.
#include "base/arquivoIni.h"
#include "base/catalogo.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTest>

using namespace mirvane;
using namespace Qt::StringLiterals;

namespace {
QString pastaIdiomas() {
    return qEnvironmentVariable("MIRVANE_DADOS_FONTE") + u"/lang/"_s;
}

// The placeholders of a message as the catalogue reads them ("%%" is a percent sign, not one).
QString marcadores(const QString& texto) {
    QString r;
    for (qsizetype i = 0; i + 1 < texto.size(); ++i) {
        if (texto.at(i) != u'%')
            continue;
        const QChar d = texto.at(i + 1);
        if (d == u's' || d == u'd')
            r += u'%' + d;
        if (d == u's' || d == u'd' || d == u'%')
            ++i;
    }
    return r;
}

QHash<int, QString> mensagens(const ArquivoIni& ini) {
    QHash<int, QString> r;
    const QHash<QString, QString> secao = ini.lerSecao(u"messages"_s);
    for (auto it = secao.cbegin(); it != secao.cend(); ++it) {
        bool ok = false;
        const int n = QStringView(it.key()).mid(3).toInt(&ok);
        if (it.key().startsWith(u"msg"_s) && ok)
            r.insert(n, it.value());
    }
    return r;
}
} // namespace

class TesteIdiomas : public QObject {
    Q_OBJECT

private slots:
    void todos();
    void completo_data();
    void completo();
    void nomesDosModelos();
};

void TesteIdiomas::todos() {
    const QStringList arquivos = QDir(pastaIdiomas()).entryList({u"*.ini"_s}, QDir::Files);
    for (const char* idioma : {"ar", "de", "en", "es", "fr", "it", "ja", "pt", "ru", "zh"})
        QVERIFY2(arquivos.contains(QLatin1String(idioma) + u".ini"_s), idioma);
}

void TesteIdiomas::completo_data() {
    QTest::addColumn<QString>("arquivo");
    const QStringList arquivos = QDir(pastaIdiomas()).entryList({u"*.ini"_s}, QDir::Files, QDir::Name);
    for (const QString& a : arquivos)
        QTest::newRow(qPrintable(a)) << a;
}

void TesteIdiomas::completo() {
    QFETCH(QString, arquivo);
    const QString caminho = pastaIdiomas() + arquivo;

    // UTF-8 as written, and no key twice (the profile rules would keep the first one silently).
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString bruto = utf8.decode(f.readAll());
    QVERIFY2(!utf8.hasError(), "not UTF-8");
    QStringList falhas;
    QHash<QString, int> vistas;
    static const QRegularExpression chave(u"^\\s*([^=\\[;]+?)\\s*="_s, QRegularExpression::MultilineOption);
    for (auto it = chave.globalMatch(bruto); it.hasNext();) {
        const QString nome = it.next().captured(1);
        if (++vistas[nome.toLower()] == 2)
            falhas.append(u"key twice: "_s + nome);
    }

    const ArquivoIni ini(caminho);
    QVERIFY(!ini.lerTexto(u"config"_s, u"id"_s).isEmpty());
    QVERIFY(!ini.lerTexto(u"config"_s, u"language"_s).isEmpty());
    QVERIFY(quantidadeValida(ini.lerTexto(u"config"_s, u"msg_count"_s)));

    const QHash<int, QString> ingles = mensagens(ArquivoIni(pastaIdiomas() + u"en.ini"_s));
    const QHash<int, QString> traducao = mensagens(ini);
    QVERIFY(ingles.size() > 300);
    for (auto it = ingles.cbegin(); it != ingles.cend(); ++it) {
        const QString numero = u"msg"_s + QString::number(it.key());
        if (!traducao.contains(it.key())) {
            falhas.append(numero + u" missing"_s);
            continue;
        }
        const QString& texto = traducao.value(it.key());
        if (texto.isEmpty() != it.value().isEmpty())
            falhas.append(numero + (texto.isEmpty() ? u" empty"_s : u" holds text where English has none"_s));
        if (marcadores(texto) != marcadores(it.value()))
            falhas.append(numero + u" placeholders "_s + marcadores(texto) + u" instead of "_s +
                          marcadores(it.value()));
    }
    for (auto it = traducao.cbegin(); it != traducao.cend(); ++it)
        if (!ingles.contains(it.key()))
            falhas.append(u"msg"_s + QString::number(it.key()) + u" is not in en.ini"_s);
    falhas.sort();
    QVERIFY2(falhas.isEmpty(), qPrintable(falhas.join(u"; "_s)));

    // What the program loads is what was checked.
    Catalogo c;
    c.carregar(caminho);
    for (auto it = ingles.cbegin(); it != ingles.cend(); ++it)
        QCOMPARE(c.texto(it.key()).isEmpty(), it.value().isEmpty());
}

// Every results template has a name in every language.
void TesteIdiomas::nomesDosModelos() {
    const QString pasta = qEnvironmentVariable("MIRVANE_DADOS_FONTE") + u"/templates_search/"_s;
    const QStringList modelos = QDir(pasta).entryList({u"*.html"_s}, QDir::Files);
    QVERIFY(!modelos.isEmpty());
    QStringList faltam;
    for (const QString& idioma : QDir(pastaIdiomas()).entryList({u"*.ini"_s}, QDir::Files)) {
        const QString id = ArquivoIni(pastaIdiomas() + idioma).lerTexto(u"config"_s, u"id"_s).toLower();
        for (const QString& modelo : modelos)
            if (ArquivoIni(pasta + modelo).lerTexto(u"setup"_s, u"title_"_s + id).isEmpty())
                faltam.append(modelo + u": title_"_s + id);
    }
    QVERIFY2(faltam.isEmpty(), qPrintable(faltam.join(u"; "_s)));
}

QTEST_GUILESS_MAIN(TesteIdiomas)
#include "teste_idiomas.moc"
