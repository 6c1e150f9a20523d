#pragma once

#include <QHash>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <exception>

namespace mirvane {

// The message catalogue: message texts by number, loaded from a language file.
class Catalogo {
public:
    // Loads every message the language file (full path) holds; missing file or keys give empty texts.
    // The count that the settings and the file declare limits nothing: a count of 0, or one left
    // behind by an older file, must not blank the texts. The file is read once, whatever its size.
    void carregar(const QString& arquivoIdioma);

    // Message n; an empty text for a number the file does not hold.
    QString texto(int n) const;
    // Message n with its %s / %d placeholders filled in order.
    QString formatar(int n, const QStringList& valores) const;

    const QString& id() const { return id_; }
    int quantidade() const { return quantidade_; }

    // The conventions of numbers and dates for the language: the file's [config] locale (else its id).
    // The system's own when it is of the same language, so that the user's country keeps its forms
    // (English with British dates); the system's too for a file that names no locale Qt knows.
    QLocale local(const QLocale& sistema = QLocale::system()) const;

private:
    QHash<int, QString> mensagens_;
    int quantidade_ = 0;
    QString id_;
    QString local_;
};

// The file of the system's language ("de.ini" for German) when pastaIdiomas holds one, else "en.ini".
QString idiomaDoSistema(const QString& pastaIdiomas, QLocale::Language idiomaSistema);

// A message count worth writing to the settings: a whole number above 0.
bool quantidadeValida(const QString& quantidade);

// The reason of a failed write in the user's language (ErroGravacao): a full disk, a read-only disk, no
// permission, otherwise the system's own text.
QString motivoGravacao(const Catalogo& catalogo, const std::exception& erro);

// Fills %s and %d in order (%% is a percent sign), as the format messages expect.
QString formatarMensagem(const QString& padrao, const QStringList& valores);

} // namespace mirvane
