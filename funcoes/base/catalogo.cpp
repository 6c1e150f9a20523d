#include "base/catalogo.h"

#include "base/arquivoIni.h"
#include "base/gravacaoSegura.h"

#include <QFileInfo>

#include <cerrno>

namespace mirvane {

void Catalogo::carregar(const QString& arquivoIdioma) {
    const ArquivoIni ini(arquivoIdioma);
    id_ = ini.lerTexto(QStringLiteral("config"), QStringLiteral("id"));
    local_ = ini.lerTexto(QStringLiteral("config"), QStringLiteral("locale"));
    mensagens_.clear();
    quantidade_ = 0;
    const QHash<QString, QString> secao = ini.lerSecao(QStringLiteral("messages"));
    for (auto it = secao.cbegin(); it != secao.cend(); ++it) {
        if (!it.key().startsWith(QLatin1String("msg")))
            continue;
        // Exactly the key "msg" + the number as written by Windows' profile reader: no sign, no zeros.
        bool ok = false;
        const int n = QStringView(it.key()).mid(3).toInt(&ok);
        if (!ok || n < 1 || QStringLiteral("msg") + QString::number(n) != it.key())
            continue;
        mensagens_.insert(n, it.value());
        quantidade_ = qMax(quantidade_, n);
    }
}

QString Catalogo::texto(int n) const {
    return mensagens_.value(n);
}

QString Catalogo::formatar(int n, const QStringList& valores) const {
    return formatarMensagem(texto(n), valores);
}

QLocale Catalogo::local(const QLocale& sistema) const {
    const QString nome = local_.isEmpty() ? id_.toLower() : local_;
    const QLocale l(nome);
    if (nome.isEmpty() || l.language() == QLocale::C || l.language() == sistema.language())
        return sistema;
    return l;
}

QString idiomaDoSistema(const QString& pastaIdiomas, QLocale::Language idiomaSistema) {
    const QString proprio = QLocale::languageToCode(idiomaSistema) + QStringLiteral(".ini");
    return QFileInfo(pastaIdiomas + proprio).isFile() ? proprio : QStringLiteral("en.ini");
}

bool quantidadeValida(const QString& quantidade) {
    int n = 0;
    return lerInteiroIni(quantidade, n) && n > 0;
}

QString formatarMensagem(const QString& padrao, const QStringList& valores) {
    QString r;
    r.reserve(padrao.size() + 16);
    qsizetype proximo = 0;
    for (qsizetype i = 0; i < padrao.size(); ++i) {
        const QChar c = padrao.at(i);
        if (c == u'%' && i + 1 < padrao.size()) {
            const QChar d = padrao.at(i + 1);
            if (d == u's' || d == u'd') {
                if (proximo < valores.size())
                    r += valores.at(proximo);
                ++proximo;
                ++i;
                continue;
            }
            if (d == u'%') {
                r += u'%';
                ++i;
                continue;
            }
        }
        r += c;
    }
    return r;
}

QString motivoGravacao(const Catalogo& catalogo, const std::exception& erro) {
    const auto* gravacao = dynamic_cast<const ErroGravacao*>(&erro);
    if (!gravacao)
        return QString::fromUtf8(erro.what());
    switch (gravacao->codigo()) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return catalogo.texto(231);
    case EROFS:
        return catalogo.texto(232);
    case EACCES:
    case EPERM:
        return catalogo.texto(233);
    default:
        return gravacao->texto();
    }
}

} // namespace mirvane
