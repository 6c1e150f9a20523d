#include "formatos/arquivoTroca.h"

#include "base/erro.h"
#include "base/gravacaoSegura.h"
#include "base/textoJson.h"
#include "youtube/registros.h"
#include "youtube/videoEndereco.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <vector>

namespace mirvane {

namespace {

// --- Writing ---------------------------------------------------------------------------------------------

constexpr char digitosHex[] = "0123456789ABCDEF";

void referencia(QByteArray& saida, char16_t unidade, int digitos) {
    saida += "&#x";
    for (int d = digitos - 1; d >= 0; --d)
        saida += digitosHex[(unidade >> (4 * d)) & 0xF];
    saida += ';';
}

// Code unit by code unit: a character beyond U+FFFF becomes the references of its two halves.
void escapar(QByteArray& saida, const QString& valor) {
    for (const QChar c : valor) {
        const char16_t u = c.unicode();
        switch (u) {
        case u'"':
            saida += "&quot;";
            continue;
        case u'&':
            saida += "&amp;";
            continue;
        case u'\'':
            saida += "&apos;";
            continue;
        case u'<':
            saida += "&lt;";
            continue;
        case u'>':
            saida += "&gt;";
            continue;
        default:
            break;
        }
        if (u == 9 || u == 10 || u == 13 || (u >= 32 && u <= 127))
            saida += static_cast<char>(u);
        else if (u < 256)
            referencia(saida, u, 2);
        else
            referencia(saida, u, 4);
    }
}

// --- Reading ---------------------------------------------------------------------------------------------

// Text the reader cannot even decode is no exchange file.
[[noreturn]] void recusar(const QString& motivo) {
    throw ErroTroca(ErroTroca::Motivo::naoTroca, 0,
                    QStringLiteral("Not a readable exchange file: ") + motivo);
}

QString utf8Estrito(QByteArrayView bytes) {
    QStringDecoder d(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texto = d.decode(bytes);
    if (d.hasError())
        recusar(QStringLiteral("invalid UTF-8"));
    return texto;
}

QString utf16(QByteArrayView bytes, QStringDecoder::Encoding codificacao) {
    if (bytes.size() % 2 != 0)
        recusar(QStringLiteral("truncated UTF-16"));
    QStringDecoder d(codificacao, QStringDecoder::Flag::Stateless);
    QString texto = d.decode(bytes);
    if (d.hasError())
        recusar(QStringLiteral("invalid UTF-16"));
    return texto;
}

// The encoding named by the XML declaration, lower case; empty when none is named.
QString codificacaoDeclarada(const QByteArray& bytes) {
    if (!bytes.startsWith("<?xml"))
        return {};
    const qsizetype fim = bytes.indexOf("?>");
    if (fim < 0)
        return {};
    static const QRegularExpression atributo(
        QStringLiteral(R"(\sencoding\s*=\s*(["'])([A-Za-z0-9._:-]*)\1)"));
    const auto m = atributo.match(QString::fromLatin1(bytes.left(fim)));
    return m.hasMatch() ? m.captured(2).toLower() : QString();
}

// The text of the document: the byte-order mark decides, else the declaration, else UTF-8.
QString decodificar(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return utf8Estrito(QByteArrayView(bytes).sliced(3));
    if (bytes.startsWith("\xFF\xFE"))
        return utf16(QByteArrayView(bytes).sliced(2), QStringDecoder::Utf16LE);
    if (bytes.startsWith("\xFE\xFF"))
        return utf16(QByteArrayView(bytes).sliced(2), QStringDecoder::Utf16BE);
    if (bytes.startsWith(QByteArrayView("<\0?\0", 4)))
        return utf16(bytes, QStringDecoder::Utf16LE);
    if (bytes.startsWith(QByteArrayView("\0<\0?", 4)))
        return utf16(bytes, QStringDecoder::Utf16BE);
    const QString nome = codificacaoDeclarada(bytes);
    if (nome.isEmpty() || nome == QLatin1String("utf-8") || nome == QLatin1String("utf8"))
        return utf8Estrito(bytes);
    if (nome.startsWith(QLatin1String("utf-16")) || nome.startsWith(QLatin1String("utf-32")) ||
        nome.startsWith(QLatin1String("ucs")))
        recusar(QStringLiteral("declared ") + nome + QStringLiteral(" without a byte-order mark"));
    QStringDecoder d(nome.toLatin1().constData(), QStringDecoder::Flag::Stateless);
    if (!d.isValid())
        recusar(QStringLiteral("unknown encoding ") + nome);
    QString texto = d.decode(bytes);
    if (d.hasError())
        recusar(QStringLiteral("invalid ") + nome);
    return texto;
}

int valorDigito(QChar c, bool hexa) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (hexa && u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (hexa && u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

bool espaco(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

bool inicioNome(QChar c) {
    return c.isLetter() || c == u'_' || c == u':' || c.unicode() >= 0x80;
}

bool parteNome(QChar c) {
    return inicioNome(c) || c.isDigit() || c == u'-' || c == u'.';
}

// Halves of a surrogate pair that have no partner cannot be stored as text: they become U+FFFD.
void consertarSubstitutos(QString& texto) {
    const qsizetype n = texto.size();
    QChar* d = texto.data();
    for (qsizetype i = 0; i < n; ++i) {
        if (d[i].isHighSurrogate() && i + 1 < n && d[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (d[i].isSurrogate())
            d[i] = QChar::ReplacementCharacter;
    }
}

// A small XML reader for exactly what an exchange file needs: the text of the first inner element
// of the first child of the document element of each name, names compared ignoring letter case.
// It checks that the document is well-formed and refuses any DTD, so no entity can be declared:
// only the five predefined entities and numeric references are known. It works with an explicit
// stack, so nesting depth cannot exhaust the program's own.
class LeitorTroca {
public:
    explicit LeitorTroca(const QString& texto)
        : inicio_(texto.constData()), p_(inicio_), fim_(p_ + texto.size()) {}

    // Lower-case key -> value text.
    QHash<QString, QString> ler() {
        prologo();
        if (fim_ - p_ < 2 || *p_ != u'<' || !inicioNome(p_[1]))
            throw ErroTroca(ErroTroca::Motivo::naoTroca, 0,
                            QStringLiteral("Not a readable exchange file: no document element"));
        conteudo();
        epilogo();
        return std::move(valores_);
    }

private:
    // The 1-based line the reader stands on (CR LF, LF or CR end a line).
    int linhaAtual() const {
        int linha = 1;
        for (const QChar* c = inicio_; c < p_; ++c)
            if (*c == u'\n' || (*c == u'\r' && (c + 1 == fim_ || c[1] != u'\n')))
                ++linha;
        return linha;
    }

    [[noreturn]] void malFormado(const QString& motivo) const {
        const int linha = linhaAtual();
        throw ErroTroca(ErroTroca::Motivo::malFormado, linha,
                        QStringLiteral("Not a readable exchange file: %1 (line %2)").arg(motivo).arg(linha));
    }

    bool comeca(QLatin1StringView s) const {
        if (fim_ - p_ < s.size())
            return false;
        for (qsizetype i = 0; i < s.size(); ++i)
            if (p_[i] != QLatin1Char(s[i]))
                return false;
        return true;
    }

    void pularEspacos() {
        while (p_ != fim_ && espaco(*p_))
            ++p_;
    }

    // Skips past the end marker; the document must hold it.
    void pularAte(QLatin1StringView marca, const char* oque) {
        while (p_ != fim_) {
            if (comeca(marca)) {
                p_ += marca.size();
                return;
            }
            ++p_;
        }
        malFormado(QLatin1String(oque) + QStringLiteral(" not closed"));
    }

    // Comments and processing instructions; anything else beginning "<!" is a declaration.
    bool pularDiversos() {
        if (comeca(QLatin1StringView("<!--"))) {
            p_ += 4;
            pularAte(QLatin1StringView("-->"), "comment");
            return true;
        }
        if (comeca(QLatin1StringView("<?"))) {
            p_ += 2;
            pularAte(QLatin1StringView("?>"), "processing instruction");
            return true;
        }
        if (comeca(QLatin1StringView("<!")) && !comeca(QLatin1StringView("<![CDATA[")))
            throw ErroTroca(
                ErroTroca::Motivo::declaracaoTipo, linhaAtual(),
                QStringLiteral("Not a readable exchange file: document type declarations are not accepted"));
        return false;
    }

    void prologo() {
        while (true) {
            pularEspacos();
            if (p_ == fim_ || !pularDiversos())
                return;
        }
    }

    void epilogo() {
        while (true) {
            pularEspacos();
            if (p_ == fim_)
                return;
            if (!pularDiversos())
                malFormado(QStringLiteral("content after the document element"));
        }
    }

    // A view into the document's text, which outlives the reading.
    QStringView nome() {
        const QChar* inicio = p_;
        if (p_ == fim_ || !inicioNome(*p_))
            malFormado(QStringLiteral("invalid name"));
        while (p_ != fim_ && parteNome(*p_))
            ++p_;
        return QStringView(inicio, p_ - inicio);
    }

    // At '&': the entity or character reference, appended to destino (when given).
    void referencia(QString* destino) {
        ++p_;
        const QChar* inicio = p_;
        while (p_ != fim_ && *p_ != u';' && p_ - inicio < 16)
            ++p_;
        if (p_ == fim_ || *p_ != u';')
            malFormado(QStringLiteral("unterminated reference"));
        const QStringView corpo(inicio, p_ - inicio);
        ++p_;
        char32_t codigo = 0;
        if (corpo.startsWith(u'#')) {
            const bool hexa = corpo.size() > 1 && corpo[1] == u'x';
            const QStringView digitos = corpo.mid(hexa ? 2 : 1);
            bool ok = !digitos.isEmpty();
            quint64 valor = 0;
            for (const QChar c : digitos) {
                const int d = valorDigito(c, hexa);
                if (d < 0) {
                    ok = false;
                    break;
                }
                valor = valor * (hexa ? 16 : 10) + quint64(d);
                if (valor > 0x10FFFF) {
                    ok = false;
                    break;
                }
            }
            if (!ok)
                malFormado(QStringLiteral("invalid character reference"));
            codigo = char32_t(valor);
        } else if (corpo == u"amp") {
            codigo = u'&';
        } else if (corpo == u"lt") {
            codigo = u'<';
        } else if (corpo == u"gt") {
            codigo = u'>';
        } else if (corpo == u"apos") {
            codigo = u'\'';
        } else if (corpo == u"quot") {
            codigo = u'"';
        } else {
            malFormado(QStringLiteral("unknown entity"));
        }
        if (!destino)
            return;
        // Each reference up to U+FFFF is one code unit, surrogate halves included: two halves written
        // one after the other join again into the character they came from.
        if (codigo <= 0xFFFF)
            destino->append(QChar(char16_t(codigo)));
        else
            destino->append(QChar::fromUcs4(codigo));
    }

    // After the name of a start tag: its attributes (read and dropped). True for "/>".
    bool atributos() {
        QList<QStringView> nomes;
        while (true) {
            const QChar* antes = p_;
            pularEspacos();
            if (p_ == fim_)
                malFormado(QStringLiteral("unterminated tag"));
            if (*p_ == u'>') {
                ++p_;
                return false;
            }
            if (comeca(QLatin1StringView("/>"))) {
                p_ += 2;
                return true;
            }
            if (p_ == antes)
                malFormado(QStringLiteral("attributes must be separated by white space"));
            const QStringView n = nome();
            if (nomes.contains(n))
                malFormado(QStringLiteral("repeated attribute"));
            nomes.append(n);
            pularEspacos();
            if (p_ == fim_ || *p_ != u'=')
                malFormado(QStringLiteral("attribute without a value"));
            ++p_;
            pularEspacos();
            if (p_ == fim_ || (*p_ != u'"' && *p_ != u'\''))
                malFormado(QStringLiteral("attribute value without quotes"));
            const QChar aspa = *p_++;
            while (p_ != fim_ && *p_ != aspa) {
                if (*p_ == u'<')
                    malFormado(QStringLiteral("'<' in an attribute value"));
                if (*p_ == u'&')
                    referencia(nullptr);
                else
                    ++p_;
            }
            if (p_ == fim_)
                malFormado(QStringLiteral("unterminated attribute value"));
            ++p_;
        }
    }

    // Depth 1 is the document element, 2 the keys, 3 the elements that hold the values.
    void abriu(QStringView n, qsizetype profundidade, bool vazio) {
        if (profundidade == 2) {
            const QString chave = n.toString().toLower();
            capturandoChave_ = !chavesVistas_.contains(chave);
            if (capturandoChave_) {
                chavesVistas_.insert(chave);
                chave_ = chave;
                achouValor_ = false;
            }
        } else if (profundidade == 3 && capturandoChave_ && !achouValor_ &&
                   n.compare(chave_, Qt::CaseInsensitive) == 0) {
            achouValor_ = true;
            texto_.clear();
            if (vazio)
                valores_.insert(chave_, QString());
            else
                capturandoValor_ = true;
        }
    }

    void fechou(qsizetype profundidade) {
        if (profundidade == 3 && capturandoValor_) {
            capturandoValor_ = false;
            if (std::all_of(texto_.cbegin(), texto_.cend(), espaco))
                texto_.clear();
            consertarSubstitutos(texto_);
            valores_.insert(chave_, texto_);
        } else if (profundidade == 2) {
            capturandoChave_ = false;
        }
    }

    bool guardaTexto() const { return capturandoValor_ && pilha_.size() == 3; }

    void conteudo() {
        while (true) {
            if (p_ == fim_)
                malFormado(QStringLiteral("the document ends inside an element"));
            if (*p_ == u'<') {
                if (comeca(QLatin1StringView("</"))) {
                    p_ += 2;
                    const QStringView n = nome();
                    pularEspacos();
                    if (p_ == fim_ || *p_ != u'>' || pilha_.isEmpty() || pilha_.last() != n)
                        malFormado(QStringLiteral("end tag does not match"));
                    ++p_;
                    fechou(pilha_.size());
                    pilha_.removeLast();
                    if (pilha_.isEmpty())
                        return;
                } else if (comeca(QLatin1StringView("<![CDATA["))) {
                    p_ += 9;
                    const QChar* inicio = p_;
                    pularAte(QLatin1StringView("]]>"), "CDATA section");
                    if (guardaTexto())
                        texto_.append(inicio, p_ - 3 - inicio);
                } else if (!pularDiversos()) {
                    ++p_;
                    const QStringView n = nome();
                    if (p_ != fim_ && !espaco(*p_) && *p_ != u'>' && *p_ != u'/')
                        malFormado(QStringLiteral("invalid name"));
                    const bool vazio = atributos();
                    abriu(n, pilha_.size() + 1, vazio);
                    if (vazio) {
                        fechou(pilha_.size() + 1);
                        if (pilha_.isEmpty())
                            return;
                    } else {
                        pilha_.append(n);
                    }
                }
            } else if (*p_ == u'&') {
                referencia(guardaTexto() ? &texto_ : nullptr);
            } else {
                // A run of plain characters at once.
                const QChar* inicio = p_;
                while (p_ != fim_ && *p_ != u'<' && *p_ != u'&')
                    ++p_;
                if (guardaTexto())
                    texto_.append(inicio, p_ - inicio);
            }
        }
    }

    const QChar* inicio_;
    const QChar* p_;
    const QChar* fim_;
    QList<QStringView> pilha_;
    QHash<QString, QString> valores_;
    QSet<QString> chavesVistas_;
    QString chave_;
    QString texto_;
    bool capturandoChave_ = false;
    bool achouValor_ = false;
    bool capturandoValor_ = false;
};

// A decimal integer (blanks around it allowed) in the 32-bit range; -1 for any other text.
qint64 inteiroTroca(const QString& texto) {
    const QString t = texto.trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        ++i;
    if (i == t.size())
        return -1;
    for (qsizetype k = i; k < t.size(); ++k)
        if (t[k] < u'0' || t[k] > u'9')
            return -1;
    bool ok = false;
    const int n = t.toInt(&ok);
    return ok ? n : -1;
}

// The number of a key "codigoN" written without leading zeros, else 0.
int numeroCodigo(const QString& chave) {
    static const QLatin1StringView prefixo("codigo");
    if (!chave.startsWith(prefixo) || chave.size() == prefixo.size() || chave[prefixo.size()] == u'0')
        return 0;
    const QStringView digitos = QStringView(chave).mid(prefixo.size());
    if (!std::all_of(digitos.begin(), digitos.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return 0;
    bool ok = false;
    const int n = digitos.toInt(&ok);
    return ok ? n : 0;
}

} // namespace

EscritorTroca::EscritorTroca() {
    saida_ = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?>\r\n<exportacao>\r\n";
}

void EscritorTroca::par(const QString& chave, const QString& valor) {
    const QByteArray c = chave.toLatin1();
    saida_ += "  <" + c + ">\r\n    <" + c;
    if (valor.isEmpty()) {
        saida_ += "/>\r\n";
    } else {
        saida_ += '>';
        escapar(saida_, valor);
        saida_ += "</" + c + ">\r\n";
    }
    saida_ += "  </" + c + ">\r\n";
}

void EscritorTroca::adicionar(const LinhaVideo& v) {
    const QString n = QString::number(++quantidade_);
    par(QStringLiteral("codigo") + n, v.codigo);
    par(QStringLiteral("titulo") + n, v.titulo);
    par(QStringLiteral("canal") + n, v.canal);
    par(QStringLiteral("duracao") + n, QString::number(v.tempo));
    // The library gives its dates in the program's locale; text that is no date goes out as it is.
    const QDate data = QLocale().toDate(v.data, formatoDataCurta());
    const QLocale usuario = QLocale::system();
    const bool ehData = data.isValid() && QLocale().toString(data, formatoDataCurta()) == v.data;
    par(QStringLiteral("data") + n, ehData ? usuario.toString(data, formatoDataCurta(usuario)) : v.data);
    par(QStringLiteral("descricao") + n, v.descricao);
    par(QStringLiteral("idcanal") + n, v.canalId);
    par(QStringLiteral("tempo_salvo") + n, QString::number(v.tempoSalvo));
}

QByteArray EscritorTroca::concluir() {
    par(QStringLiteral("total"), QString::number(quantidade_));
    saida_ += "</exportacao>\r\n";
    return std::move(saida_);
}

QByteArray montarArquivoTroca(const QList<LinhaVideo>& linhas) {
    EscritorTroca escritor;
    for (const LinhaVideo& v : linhas)
        escritor.adicionar(v);
    return escritor.concluir();
}

void gravarArquivoTroca(const QString& arquivo, const QByteArray& conteudo) {
    gravarArquivoSeguro(arquivo, conteudo);
}

QList<EntradaTroca> lerArquivoTroca(const QByteArray& conteudo) {
    const QString texto = decodificar(conteudo);
    const QHash<QString, QString> valores = LeitorTroca(texto).ler();

    const auto it = valores.constFind(QStringLiteral("total"));
    const qint64 total = it == valores.cend() ? 0 : inteiroTroca(*it);
    // Only the numbers that have a video: a total far beyond the entries costs nothing.
    std::vector<int> numeros;
    for (auto v = valores.cbegin(); v != valores.cend(); ++v) {
        const int n = numeroCodigo(v.key());
        if (n > 0 && n <= total && !v.value().isEmpty())
            numeros.push_back(n);
    }
    std::sort(numeros.begin(), numeros.end());

    QList<EntradaTroca> entradas;
    entradas.reserve(qsizetype(numeros.size()));
    for (const int n : numeros) {
        const QString sufixo = QString::number(n);
        const auto valor = [&](const char* campo) { return valores.value(QLatin1String(campo) + sufixo); };
        EntradaTroca e;
        e.numero = n;
        e.codigo = valor("codigo");
        e.titulo = valor("titulo");
        e.canal = valor("canal");
        e.duracao = valor("duracao");
        e.data = valor("data");
        e.descricao = valor("descricao");
        e.idCanal = valor("idcanal");
        const auto salvo = valores.constFind(QStringLiteral("tempo_salvo") + sufixo);
        // A negative saved start time would read as "not in the library" to the saved start time
        // command: it is stored as none.
        e.tempoSalvo = salvo == valores.cend() ? 0 : std::max<qint64>(0, inteiroTroca(*salvo));
        entradas.append(std::move(e));
    }
    return entradas;
}

QDate lerDataTroca(const QString& texto, const QLocale& leitor) {
    const auto valida = [](const QDate& d) { return d.isValid() && d.year() >= 1000 && d.year() <= 9999; };
    const QString t = texto.trimmed();
    const QString formato = formatoDataCurta(leitor);
    if (const QDate d = leitor.toDate(t, formato); valida(d))
        return d;
    // Numbers apart by anything but letters ("16.03.2024", "2024/3/16", "2024. 3. 16."), a word at the
    // end at most ("16.03.2024 г.").
    static const QRegularExpression numeros(
        QStringLiteral("^[^\\d\\p{L}]*(\\d{1,4})[^\\d\\p{L}]+(\\d{1,2})[^\\d\\p{L}]+(\\d{1,4})\\D{0,4}$"));
    const auto m = numeros.match(t);
    if (!m.hasMatch())
        return {};
    const QString a = m.captured(1), b = m.captured(2), c = m.captured(3);
    const bool leitorAnoPrimeiro = formato.indexOf(u'y') < formato.indexOf(u'M');
    const bool leitorDiaPrimeiro = formato.indexOf(u'd') < formato.indexOf(u'M');
    const bool anoPrimeiro = a.size() == 4 || (c.size() != 4 && leitorAnoPrimeiro);
    const QString& anoTexto = anoPrimeiro ? a : c;
    const QString& outro = anoPrimeiro ? c : a;
    if ((anoTexto.size() != 4 && anoTexto.size() != 2) || outro.size() > 2)
        return {};
    const int ano = anoTexto.toInt() + (anoTexto.size() == 2 ? 2000 : 0);
    // Year first is year, month, day everywhere it is written; year last is either order.
    const int p = anoPrimeiro ? b.toInt() : a.toInt();
    const int q = anoPrimeiro ? c.toInt() : b.toInt();
    const QDate mesDia(ano, p, q), diaMes(ano, q, p);
    if (valida(mesDia) != valida(diaMes))
        return valida(mesDia) ? mesDia : diaMes;
    if (!valida(mesDia))
        return {};
    return !anoPrimeiro && leitorDiaPrimeiro ? diaMes : mesDia;
}

ResumoImportacao importarEntradas(QSqlDatabase bd, const QList<EntradaTroca>& entradas,
                                  qint64 codigoCategoria, const std::function<void(int)>& antesDeCada,
                                  const bool* cancelado) {
    ResumoImportacao resumo;
    if (entradas.isEmpty())
        return resumo;
    SerieVideos serie(bd);
    for (const EntradaTroca& e : entradas) {
        if (antesDeCada)
            antesDeCada(e.numero);
        if (cancelado && *cancelado) {
            resumo.cancelado = true;
            break;
        }
        // A code that is no video id (a formula, a line break) would be written out raw by the exports.
        if (!ehIdVideo(e.codigo.trimmed())) {
            ++resumo.ignorados;
            continue;
        }
        LinhaVideo v;
        v.codigo = e.codigo.trimmed();
        v.titulo = e.titulo;
        // The duration column holds whole seconds: a text that is not a number is an unknown duration.
        // A live or upcoming broadcast keeps its mark.
        const qint64 duracao = e.duracao.trimmed().toLongLong();
        v.tempo =
            duracao == duracaoAoVivo || duracao == duracaoAgendada ? duracao : std::max<qint64>(0, duracao);
        // Written under another language, the date is read in the forms the program writes; text that
        // is no date is not kept as one.
        const QDate data = lerDataTroca(e.data);
        v.data = data.isValid() ? QLocale().toString(data, formatoDataCurta()) : QString();
        v.canal = e.canal;
        v.descricao = e.descricao;
        v.categoria = codigoCategoria;
        v.canalId = e.idCanal;
        v.tempoSalvo = e.tempoSalvo;
        if (!guardarNaSerie(serie, v, resumo)) {
            resumo.paradaEm = e.numero;
            break;
        }
    }
    return resumo;
}

bool guardarNaSerie(SerieVideos& serie, const LinhaVideo& video, ResumoImportacao& resumo) {
    try {
        if (serie.videoNaCategoria(video.codigo, video.categoria))
            ++resumo.existentes;
        else if (serie.inserirVideo(video))
            ++resumo.copiados;
        else
            ++resumo.falhas;
        return true;
    } catch (const ErroEscritaBloqueada& e) {
        resumo.parada = e.motivo();
        return false;
    }
}

} // namespace mirvane
