#pragma once

#include "base/gravacaoSegura.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace mirvane {

// INI files with the rules of Windows profile files: section and key names ignore case, values
// are trimmed and lose one pair of surrounding quotes, the first of duplicate keys wins, integers
// are decimal or 0x hexadecimal and anything else gives the default.
// The file is read once when the object is made; writes update it and replace the file atomically,
// keeping every other line as it was.
class ArquivoIni {
public:
    explicit ArquivoIni(QString caminho);
    // The lines of a file already read (writes still go to caminho).
    ArquivoIni(QString caminho, QStringList linhas);

    const QString& caminho() const { return caminho_; }

    QString lerTexto(const QString& secao, const QString& chave, const QString& padrao = {}) const;
    int lerInteiro(const QString& secao, const QString& chave, int padrao) const;
    bool lerBooleano(const QString& secao, const QString& chave, bool padrao) const;
    bool contemChave(const QString& secao, const QString& chave) const;
    // Every key of a section with its value, read as lerTexto reads them, in one pass over the file;
    // keys in lower case.
    QHash<QString, QString> lerSecao(const QString& secao) const;

    // False when the file could not be written (the value is kept in memory all the same).
    bool gravarTexto(const QString& secao, const QString& chave, const QString& valor);
    bool gravarInteiro(const QString& secao, const QString& chave, int valor);
    bool gravarBooleano(const QString& secao, const QString& chave, bool valor);

    // Reads the file again (another program may have changed it).
    void recarregar();

    // The file holds a secret (the API key): every write makes it 0600 from its first byte.
    void definirSigiloso(bool sigiloso) { sigiloso_ = sigiloso; }
    // Why the last write failed; nothing after a write that succeeded.
    const std::optional<ErroGravacao>& ultimaFalha() const { return ultimaFalha_; }

    // Text of an INI-like file: UTF-8 (BOM or not), UTF-16 with BOM, otherwise Windows-1252.
    static QString decodificarTexto(const QByteArray& bytes);
    // Lines of such a text, split at CR LF, LF or CR.
    static QStringList dividirLinhas(const QString& texto);

private:
    struct Posicao {
        qsizetype linha = -1;    // line of the key, -1 when absent
        qsizetype fimSecao = -1; // line after the last line of the section, -1 when no section
    };
    Posicao localizar(const QString& secao, const QString& chave) const;
    bool salvar();

    QString caminho_;
    QStringList linhas_;
    bool sigiloso_ = false;
    std::optional<ErroGravacao> ultimaFalha_;
};

// Reads a whole number the way profile files do: optional sign, decimal digits, or 0x and hex digits.
bool lerInteiroIni(const QString& texto, int& valor);

} // namespace mirvane
