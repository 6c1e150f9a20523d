#include "base/textoJson.h"

#include "base/erro.h"
#include "base/espera.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace mirvane {

namespace {
int& tempoLimite() {
    static int ms = 60000;
    return ms;
}
} // namespace

int tempoLimiteTransferencia() {
    return tempoLimite();
}
void definirTempoLimiteTransferencia(int milissegundos) {
    tempoLimite() = milissegundos;
}

namespace {
const char* const propriedadeGrande = "mirvaneRespostaGrandeDemais";
} // namespace

void limitarRedirecionamentos(QNetworkRequest& pedido) {
    pedido.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
}

void limitarTamanhoResposta(QNetworkReply* resposta, qint64 limite) {
    const auto medir = [resposta, limite](qint64 recebidos, qint64 total) {
        if ((recebidos > limite || total > limite) && !resposta->property(propriedadeGrande).toBool()) {
            resposta->setProperty(propriedadeGrande, true);
            resposta->abort();
        }
    };
    // The network thread stops reading once this much waits unread, so a body past the limit never
    // gets far ahead of the check below.
    resposta->setReadBufferSize(limite + 1024 * 1024);
    // The progress signal is held back to a few a second, so every arrival is measured too: nothing
    // is read before the answer ends, so what is waiting is what came.
    QObject::connect(resposta, &QNetworkReply::downloadProgress, resposta, medir);
    QObject::connect(resposta, &QNetworkReply::readyRead, resposta,
                     [resposta, medir] { medir(resposta->bytesAvailable(), -1); });
    QObject::connect(resposta, &QNetworkReply::metaDataChanged, resposta, [resposta, medir] {
        bool ok = false;
        const qint64 anunciado = resposta->header(QNetworkRequest::ContentLengthHeader).toLongLong(&ok);
        if (ok)
            medir(0, anunciado);
    });
}

bool respostaGrandeDemais(const QNetworkReply* resposta) {
    return resposta->property(propriedadeGrande).toBool();
}

qint64 segundosRetryAfter(const QByteArray& valor, const QDateTime& agora) {
    const QByteArray texto = valor.trimmed();
    bool numero = false;
    const qint64 segundos = texto.toLongLong(&numero);
    if (numero)
        return segundos >= 0 ? segundos : -1;
    // An HTTP date: "Wed, 21 Oct 2015 07:28:00 GMT" (in English whatever the user's language).
    QDateTime quando = QLocale::c().toDateTime(QString::fromLatin1(texto),
                                               QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'"));
    if (!quando.isValid())
        return -1;
    quando.setTimeSpec(Qt::UTC);
    return std::max<qint64>(0, agora.secsTo(quando));
}

namespace {
const char* const propriedadeCancelado = "mirvanePedidosCancelados";
} // namespace

void cancelarPedidos(QNetworkAccessManager& cliente) {
    cliente.setProperty(propriedadeCancelado, true);
    // Replies are children of their client; an abort ends the wait on one at once.
    const QList<QNetworkReply*> respostas = cliente.findChildren<QNetworkReply*>(Qt::FindDirectChildrenOnly);
    for (QNetworkReply* r : respostas)
        if (!r->isFinished())
            r->abort();
}

bool pedidosCancelados(const QNetworkAccessManager& cliente) {
    return cliente.property(propriedadeCancelado).toBool();
}

RespostaHttp aguardarResposta(QNetworkReply* enviada, const QString& endereco) {
    QPointer<QNetworkReply> resposta = enviada;
    const QPointer<QNetworkAccessManager> cliente = resposta->manager();
    const auto cancelado = [&cliente] { return cliente && pedidosCancelados(*cliente); };
    limitarTamanhoResposta(resposta.data());
    bool esgotado = false;
    if (!resposta->isFinished() && !cancelado()) {
        // The transfer time-out starts again at every byte, so a body that trickles in would never
        // end: the whole wait is limited too, counted from the request.
        Espera espera;
        espera.ate(resposta.data(), &QNetworkReply::finished).limite(tempoLimiteTransferencia());
        esgotado = espera.esperar() == FimEspera::esgotado;
    }
    if (!resposta)
        throw Erro(QStringLiteral("The request was cancelled."));
    const std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> dono(
        resposta.data(), [](QNetworkReply* r) { r->deleteLater(); });
    if (cancelado()) {
        resposta->abort();
        throw ErroCancelado();
    }
    const QString semResposta = QStringLiteral("No complete answer within the time-out: ") + endereco;
    if (!resposta->isFinished()) {
        // Out of time, or the wait was ended from outside (the program is closing): give up.
        resposta->abort();
        if (esgotado)
            throw ErroTempoEsgotado(semResposta);
        throw Erro(QStringLiteral("The request was cancelled."));
    }
    if (respostaGrandeDemais(resposta.data()))
        throw ErroRespostaGrande(
            QStringLiteral("The answer is larger than %1 bytes: ").arg(tamanhoMaximoResposta) + endereco);
    // The request's own transfer time-out (no byte for that long) ends the reply as cancelled.
    if (resposta->error() == QNetworkReply::OperationCanceledError ||
        resposta->error() == QNetworkReply::TimeoutError)
        throw ErroTempoEsgotado(semResposta);
    const int status = resposta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // An error status is an answer; anything else that went wrong is a failed transfer.
    if (status < 400 && resposta->error() != QNetworkReply::NoError)
        throw Erro(resposta->errorString());
    RespostaHttp r{status, resposta->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString(),
                   resposta->readAll()};
    if (resposta->hasRawHeader("Retry-After"))
        r.repetirDepois =
            segundosRetryAfter(resposta->rawHeader("Retry-After"), QDateTime::currentDateTimeUtc());
    return r;
}

RespostaHttp obterRespostaUrl(QNetworkAccessManager& cliente, const QString& endereco,
                              const QList<QPair<QByteArray, QByteArray>>& cabecalhos) {
    QNetworkRequest pedido{QUrl(endereco)};
    pedido.setHeader(QNetworkRequest::UserAgentHeader, QByteArray(agenteFeeds));
    for (const auto& [nome, valor] : cabecalhos)
        pedido.setRawHeader(nome, valor);
    pedido.setTransferTimeout(tempoLimiteTransferencia());
    if (!cabecalhos.isEmpty())
        limitarRedirecionamentos(pedido);
    return aguardarResposta(cliente.get(pedido), endereco);
}

QString obterTextoUrl(QNetworkAccessManager& cliente, const QString& endereco) {
    const RespostaHttp resposta = obterRespostaUrl(cliente, endereco);
    if (resposta.status >= 400)
        throw Erro(QStringLiteral("HTTP %1 %2 (%3)").arg(resposta.status).arg(resposta.frase, endereco));
    return QString::fromUtf8(resposta.corpo);
}

QJsonDocument analisarJson(const QString& texto) {
    QJsonParseError falha{};
    QJsonDocument doc = QJsonDocument::fromJson(texto.toUtf8(), &falha);
    if (falha.error != QJsonParseError::NoError || doc.isNull())
        throw Erro(QStringLiteral("Invalid JSON: ") + falha.errorString());
    return doc;
}

QJsonValue valorCaminho(const QJsonDocument& documento, const QString& caminho) {
    QJsonValue atual = documento.isObject() ? QJsonValue(documento.object()) : QJsonValue(documento.array());
    static const QRegularExpression passo(QStringLiteral(R"(^([^\[\]]*)((?:\[\d+\])*)$)"));
    static const QRegularExpression indice(QStringLiteral(R"(\[(\d+)\])"));
    const auto nenhum = [&caminho]() { return Erro(QStringLiteral("Path not found: ") + caminho); };
    for (const auto& parte : caminho.split(u'.')) {
        const auto m = passo.match(parte);
        if (!m.hasMatch())
            throw nenhum();
        const QString nome = m.captured(1);
        if (!nome.isEmpty()) {
            if (!atual.isObject() || !atual.toObject().contains(nome))
                throw nenhum();
            atual = atual.toObject().value(nome);
        }
        auto it = indice.globalMatch(m.captured(2));
        while (it.hasNext()) {
            const int i = it.next().captured(1).toInt();
            if (!atual.isArray() || i >= atual.toArray().size())
                throw nenhum();
            atual = atual.toArray().at(i);
        }
    }
    return atual;
}

QString textoValor(const QJsonValue& valor) {
    switch (valor.type()) {
    case QJsonValue::String:
        return valor.toString();
    case QJsonValue::Double: {
        const double d = valor.toDouble();
        // Whole numbers as their digits; the range test comes first, since converting a double
        // beyond the 64-bit range (1e300 in a feed) is undefined.
        constexpr double limite = 9223372036854775808.0; // 2^63
        if (d >= -limite && d < limite && d == std::trunc(d))
            return QString::number(static_cast<qint64>(d));
        return QString::number(d, 'g', 17);
    }
    case QJsonValue::Bool:
        return valor.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(valor.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(valor.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Undefined:
        break;
    }
    return {};
}

QString valorLinhaJson(const QString& linha) {
    QString fragmento = linha;
    if (fragmento.endsWith(u','))
        fragmento.chop(1);
    fragmento = u'{' + fragmento + u'}';
    QString membro;
    for (const char* candidato : {"$t", "viewCount", "url", "seconds"})
        if (fragmento.contains(u'"' + QLatin1String(candidato) + QLatin1String("\":")))
            membro = QLatin1String(candidato);
    if (membro.isEmpty())
        throw Erro(QStringLiteral("No value on the line: ") + linha);
    QJsonParseError falha{};
    const auto doc = QJsonDocument::fromJson(fragmento.toUtf8(), &falha);
    if (falha.error != QJsonParseError::NoError || !doc.isObject() || !doc.object().contains(membro))
        throw Erro(QStringLiteral("Invalid line: ") + linha);
    return textoValor(doc.object().value(membro));
}

QString textoDireita(const QString& texto, int n) {
    return texto.right(n);
}

QString parteTexto(const QString& texto, QChar separador, int indice) {
    if (texto.isEmpty() || indice < 0)
        return {};
    const auto partes = texto.split(separador);
    return indice < partes.size() ? partes.at(indice) : QString();
}

namespace {

// Best-fit replacements for characters that do not decompose to an ASCII letter.
char16_t equivalenteAscii(char32_t c) {
    switch (c) {
    case 0x00A0:
        return u' ';
    case 0x00A1:
        return u'!';
    case 0x00AB:
    case 0x00BB:
    case 0x201C:
    case 0x201D:
    case 0x201E:
    case 0x2033:
        return u'"';
    case 0x00AD:
    case 0x2010:
    case 0x2011:
    case 0x2012:
    case 0x2013:
    case 0x2014:
    case 0x2015:
    case 0x2212:
        return u'-';
    case 0x00B4:
    case 0x2018:
    case 0x2019:
    case 0x201A:
    case 0x2032:
    case 0x02B9:
    case 0x02BC:
        return u'\'';
    case 0x00B7:
    case 0x2022:
    case 0x2027:
        return u'.';
    case 0x00BF:
        return u'?';
    case 0x00C6:
        return u'A';
    case 0x00E6:
        return u'a';
    case 0x00D0:
    case 0x0110:
        return u'D';
    case 0x00F0:
    case 0x0111:
        return u'd';
    case 0x00D7:
        return u'x';
    case 0x00D8:
        return u'O';
    case 0x00F8:
        return u'o';
    case 0x00DE:
        return u'T';
    case 0x00FE:
        return u't';
    case 0x00DF:
        return u's';
    case 0x0131:
        return u'i';
    case 0x0141:
        return u'L';
    case 0x0142:
        return u'l';
    case 0x0152:
        return u'O';
    case 0x0153:
        return u'o';
    case 0x0192:
        return u'f';
    case 0x02C6:
        return u'^';
    case 0x02DC:
        return u'~';
    case 0x2039:
        return u'<';
    case 0x203A:
        return u'>';
    default:
        return u'?';
    }
}

} // namespace

QString textoAscii(const QString& texto) {
    QString r;
    r.reserve(texto.size());
    const auto codigos = texto.toUcs4();
    for (const char32_t c : codigos) {
        if (c < 0x80) {
            r += QChar(static_cast<char16_t>(c));
            continue;
        }
        // A letter with accents decomposes to its base letter followed by combining marks.
        const QString decomposto = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_KD);
        if (!decomposto.isEmpty() && decomposto.at(0).unicode() < 0x80 &&
            decomposto.at(0).unicode() >= 0x20) {
            bool soMarcas = true;
            for (qsizetype i = 1; i < decomposto.size(); ++i)
                if (decomposto.at(i).category() != QChar::Mark_NonSpacing)
                    soMarcas = false;
            if (soMarcas) {
                r += decomposto.at(0);
                continue;
            }
        }
        r += QChar(equivalenteAscii(c));
    }
    return r;
}

QString formatoDataCurta(const QLocale& local) {
    QString f = local.dateFormat(QLocale::ShortFormat);
    if (!f.contains(QLatin1String("yyyy")))
        f.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    // Without the direction marks of the Arabic forms: the numbers and slashes read the same either way,
    // and a date typed in the details window holds none.
    f.remove(QChar(0x200E)).remove(QChar(0x200F)).remove(QChar(0x061C));
    return f;
}

QString dataEnvioLocal(const QString& carimbo) {
    bool okA = false, okM = false, okD = false;
    const auto digitos = [](QStringView s) {
        for (const QChar c : s)
            if (!c.isDigit() || c.unicode() > u'9')
                return false;
        return !s.isEmpty();
    };
    const QStringView v(carimbo);
    const QStringView a = v.mid(0, 4), m = v.mid(5, 2), d = v.mid(8, 2);
    const int ano = digitos(a) ? a.toInt(&okA) : 0;
    const int mes = digitos(m) ? m.toInt(&okM) : 0;
    const int dia = digitos(d) ? d.toInt(&okD) : 0;
    const QDate data(ano, mes, dia);
    if (!okA || !okM || !okD || !data.isValid())
        throw Erro(QStringLiteral("'%1' is not a valid date").arg(carimbo));
    return QLocale().toString(data, formatoDataCurta());
}

QString escaparHtml(const QString& texto) {
    QString r;
    r.reserve(texto.size() + 16);
    for (const QChar c : texto) {
        switch (c.unicode()) {
        case u'&':
            r += QLatin1String("&amp;");
            break;
        case u'<':
            r += QLatin1String("&lt;");
            break;
        case u'>':
            r += QLatin1String("&gt;");
            break;
        case u'"':
            r += QLatin1String("&quot;");
            break;
        case u'\'':
            r += QLatin1String("&#39;");
            break;
        default:
            r += c;
        }
    }
    return r;
}

} // namespace mirvane
