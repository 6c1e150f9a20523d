#include "base/arquivoIni.h"

#include <QFile>
#include <QStringDecoder>

namespace mirvane {

namespace {

// Windows-1252 differs from Latin-1 only in 0x80..0x9F.
constexpr char16_t cp1252Alto[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                     0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

QString decodificarCp1252(const QByteArray& bytes) {
    QString r;
    r.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        r.append(b >= 0x80 && b < 0xA0 ? QChar(cp1252Alto[b - 0x80]) : QChar(static_cast<char16_t>(b)));
    }
    return r;
}

QString aparar(const QString& s) {
    return s.trimmed();
}

bool ehSecao(const QString& linha, QString* nome) {
    const QString t = linha.trimmed();
    if (!t.startsWith(u'['))
        return false;
    const auto fim = t.indexOf(u']');
    if (fim < 0)
        return false;
    if (nome)
        *nome = t.mid(1, fim - 1).trimmed();
    return true;
}

QString tirarAspas(QString v) {
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v;
}

} // namespace

bool lerInteiroIni(const QString& texto, int& valor) {
    const QString t = texto.trimmed();
    bool ok = false;
    int v = 0;
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        const uint u = t.mid(2).toUInt(&ok, 16);
        v = static_cast<int>(u);
    } else {
        v = t.toInt(&ok, 10);
    }
    if (ok)
        valor = v;
    return ok;
}

ArquivoIni::ArquivoIni(QString caminho) : caminho_(std::move(caminho)) {
    recarregar();
}

ArquivoIni::ArquivoIni(QString caminho, QStringList linhas)
    : caminho_(std::move(caminho)), linhas_(std::move(linhas)) {}

void ArquivoIni::recarregar() {
    linhas_.clear();
    QFile f(caminho_);
    if (f.open(QIODevice::ReadOnly))
        linhas_ = dividirLinhas(decodificarTexto(f.readAll()));
}

QString ArquivoIni::decodificarTexto(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder d(QStringDecoder::Utf16LE);
        return d(bytes.mid(2));
    }
    if (bytes.startsWith("\xFE\xFF")) {
        QStringDecoder d(QStringDecoder::Utf16BE);
        return d(bytes.mid(2));
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texto = utf8(bytes);
    if (!utf8.hasError())
        return texto;
    return decodificarCp1252(bytes);
}

QStringList ArquivoIni::dividirLinhas(const QString& texto) {
    QStringList linhas;
    qsizetype inicio = 0;
    const qsizetype n = texto.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = texto.at(i);
        if (c == u'\r' || c == u'\n') {
            linhas.append(texto.mid(inicio, i - inicio));
            if (c == u'\r' && i + 1 < n && texto.at(i + 1) == u'\n')
                ++i;
            inicio = i + 1;
        }
    }
    if (inicio < n)
        linhas.append(texto.mid(inicio));
    return linhas;
}

ArquivoIni::Posicao ArquivoIni::localizar(const QString& secao, const QString& chave) const {
    Posicao p;
    bool dentro = false;
    for (qsizetype i = 0; i < linhas_.size(); ++i) {
        const QString& linha = linhas_.at(i);
        QString nome;
        if (ehSecao(linha, &nome)) {
            if (dentro)
                return p; // the first section of that name is the one read
            dentro = nome.compare(secao, Qt::CaseInsensitive) == 0;
            if (dentro)
                p.fimSecao = i + 1;
            continue;
        }
        if (!dentro)
            continue;
        if (!linha.trimmed().isEmpty())
            p.fimSecao = i + 1;
        if (p.linha >= 0 || linha.trimmed().startsWith(u';'))
            continue;
        const auto igual = linha.indexOf(u'=');
        if (igual < 0)
            continue;
        if (aparar(linha.left(igual)).compare(chave, Qt::CaseInsensitive) == 0)
            p.linha = i;
    }
    return p;
}

QHash<QString, QString> ArquivoIni::lerSecao(const QString& secao) const {
    QHash<QString, QString> valores;
    bool dentro = false;
    for (const QString& linha : linhas_) {
        QString nome;
        if (ehSecao(linha, &nome)) {
            if (dentro)
                break; // the first section of that name is the one read
            dentro = nome.compare(secao, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!dentro || linha.trimmed().startsWith(u';'))
            continue;
        const auto igual = linha.indexOf(u'=');
        if (igual < 0)
            continue;
        // The first of duplicate keys wins.
        const QString chave = aparar(linha.left(igual)).toLower();
        if (!valores.contains(chave))
            valores.insert(chave, tirarAspas(aparar(linha.mid(igual + 1))));
    }
    return valores;
}

bool ArquivoIni::contemChave(const QString& secao, const QString& chave) const {
    return localizar(secao, chave).linha >= 0;
}

QString ArquivoIni::lerTexto(const QString& secao, const QString& chave, const QString& padrao) const {
    const Posicao p = localizar(secao, chave);
    if (p.linha < 0)
        return padrao;
    const QString& linha = linhas_.at(p.linha);
    return tirarAspas(aparar(linha.mid(linha.indexOf(u'=') + 1)));
}

int ArquivoIni::lerInteiro(const QString& secao, const QString& chave, int padrao) const {
    int valor = padrao;
    if (!lerInteiroIni(lerTexto(secao, chave), valor))
        return padrao;
    return valor;
}

bool ArquivoIni::lerBooleano(const QString& secao, const QString& chave, bool padrao) const {
    return lerInteiro(secao, chave, padrao ? 1 : 0) != 0;
}

bool ArquivoIni::gravarTexto(const QString& secao, const QString& chave, const QString& valor) {
    const Posicao p = localizar(secao, chave);
    const QString linha = chave + u'=' + valor;
    if (p.linha >= 0) {
        linhas_[p.linha] = linha;
    } else if (p.fimSecao >= 0) {
        linhas_.insert(p.fimSecao, linha);
    } else {
        if (!linhas_.isEmpty() && !linhas_.constLast().trimmed().isEmpty())
            linhas_.append(QString());
        linhas_.append(u'[' + secao + u']');
        linhas_.append(linha);
    }
    return salvar();
}

bool ArquivoIni::gravarInteiro(const QString& secao, const QString& chave, int valor) {
    return gravarTexto(secao, chave, QString::number(valor));
}

bool ArquivoIni::gravarBooleano(const QString& secao, const QString& chave, bool valor) {
    return gravarTexto(secao, chave, valor ? QStringLiteral("1") : QStringLiteral("0"));
}

bool ArquivoIni::salvar() {
    QByteArray dados;
    for (const auto& l : linhas_) {
        dados += l.toUtf8();
        dados += "\r\n";
    }
    ultimaFalha_.reset();
    try {
        gravarArquivoSeguro(caminho_, dados,
                            sigiloso_ ? GravacaoSegura::Permissoes::somenteDono
                                      : GravacaoSegura::Permissoes::doAntigo);
        return true;
    } catch (const ErroGravacao& e) {
        ultimaFalha_ = e;
        return false;
    }
}

} // namespace mirvane
