#include "catalogo.h"

#include "arquivoIni.h"

namespace mirvane {

void Catalogo::carregar(const QString& arquivoIdioma, int quantidade) {
    const ArquivoIni ini(arquivoIdioma);
    id_ = ini.lerTexto(QStringLiteral("config"), QStringLiteral("id"));
    mensagens_.assign(static_cast<size_t>(qMax(0, quantidade)) + 1, QString());
    for (int i = 1; i <= quantidade; ++i)
        mensagens_[static_cast<size_t>(i)] =
            ini.lerTexto(QStringLiteral("messages"), QStringLiteral("msg") + QString::number(i));
}

QString Catalogo::texto(int n) const {
    if (n < 1 || n >= static_cast<int>(mensagens_.size()))
        return {};
    return mensagens_[static_cast<size_t>(n)];
}

QString Catalogo::formatar(int n, const QStringList& valores) const {
    return formatarMensagem(texto(n), valores);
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
                // Moves on even when the values have run out, so "%s-%s" with the single value "a"
                // gives "a-". Inserted values are not scanned again: a "%s" inside one stays as
                // text.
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
        // Ordinary characters land here, and so does a "%" that ends the text or stands before any
        // other letter; it is kept as written.
        r += c;
    }
    return r;
}

} // namespace mirvane
