#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace mirvane {

// The message catalogue: message texts by number, loaded from a language file.
class Catalogo {
public:
    // Loads messages 1..quantidade of the language file (full path); missing file or keys give empty
    // texts. A count beyond the highest message the file holds stops there, so a damaged count costs
    // nothing; the file is read once, whatever its size.
    void carregar(const QString& arquivoIdioma, int quantidade);

    // Message n; an empty text beyond the loaded count.
    QString texto(int n) const;
    // Message n with its %s / %d placeholders filled in order.
    QString formatar(int n, const QStringList& valores) const;

    const QString& id() const { return id_; }
    int quantidade() const { return quantidade_; }

private:
    QHash<int, QString> mensagens_;
    int quantidade_ = 0;
    QString id_;
};

// Fills %s and %d in order (%% is a percent sign), as the format messages expect.
QString formatarMensagem(const QString& padrao, const QStringList& valores);

} // namespace mirvane
