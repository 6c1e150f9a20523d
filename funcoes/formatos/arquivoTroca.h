#pragma once

#include "biblioteca/bancoDados.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QLocale>
#include <QSqlDatabase>
#include <QString>

#include <functional>

namespace mirvane {

// Exchange files (.mrv): a category's videos as an XML document whose layout other installations
// read, so it is written byte for byte the same way every time.

// One video of an exchange file, as read: every field as text except the saved start time.
struct EntradaTroca {
    int numero = 0; // the entry's number in the file (1..total)
    QString codigo, titulo, canal, duracao, data, descricao, idCanal;
    qint64 tempoSalvo = 0; // never negative
};

// Builds the document entry by entry: UTF-8 with a byte-order mark, CR LF after every line, two
// blanks per level, every value escaped code unit by code unit so that the file is ASCII.
class EscritorTroca {
public:
    EscritorTroca();
    // Adds the eight pairs of the next entry (numbered from 1). A date is written in the short date of
    // the system's locale (the user's own, whatever the program's language), as exchange files hold.
    void adicionar(const LinhaVideo& video);
    int quantidade() const { return quantidade_; }
    // The whole document, closed with the pair "total".
    QByteArray concluir();

private:
    void par(const QString& chave, const QString& valor);
    QByteArray saida_;
    int quantidade_ = 0;
};

// The document of these rows in one go.
QByteArray montarArquivoTroca(const QList<LinhaVideo>& linhas);

// Writes the bytes through a temporary file in the same folder that takes the name only once it is
// complete, so a failed write never leaves half a file in place of a good one. Throws ErroGravacao.
void gravarArquivoTroca(const QString& arquivo, const QByteArray& conteudo);

// Why an exchange file was refused: it is no exchange file at all (not text the reader can decode, no
// document element), it declares a document type, or it is not well-formed at a line (1-based).
class ErroTroca : public Erro {
public:
    enum class Motivo { naoTroca, declaracaoTipo, malFormado };
    ErroTroca(Motivo motivo, int linha, QString texto)
        : Erro(std::move(texto)), motivo_(motivo), linha_(linha) {}
    Motivo motivo() const noexcept { return motivo_; }
    int linha() const noexcept { return linha_; }

private:
    Motivo motivo_;
    int linha_;
};

// Reads an exchange file: the entries 1..total whose codigo is present, in order. Tolerant of what
// other writers do (letter case of names, any document element, LF or CR LF, another encoding
// declared, references that strict XML refuses) but never resolves a DTD or an entity: a document
// that declares one, or is not well-formed, throws ErroTroca. Touches nothing but its argument.
QList<EntradaTroca> lerArquivoTroca(const QByteArray& conteudo);

// The date of an entry's "data" text. The file holds the short date of the installation that wrote it,
// in its user's language: the reader's own short date first, then any short date of three numbers
// (year first or last, four digits or two), the day and the month in the one order that makes a date,
// else in the reader's order. Invalid when the text is no date: such text is not stored. The reader is
// the system's locale, the one files are written in.
QDate lerDataTroca(const QString& texto, const QLocale& leitor = QLocale::system());

struct ResumoImportacao {
    int copiados = 0;
    int falhas = 0;
    int existentes = 0;
    int ignorados = 0; // entries whose code is no video id, left out
    // The file refused a write as a whole at the entry paradaEm (its number; nothing of it stored).
    BloqueioEscrita parada = BloqueioEscrita::nenhum;
    int paradaEm = 0;
    bool cancelado = false; // the user stopped it; what was stored before stays
};

// Stores the entries in the category, each one with a presence test and an insert of its own (an
// entry stored stays stored when a later one fails). Only codes that are video ids (the id's 11 letters,
// digits, "-" and "_", spaces around them dropped) are stored; the others are counted in ignorados.
// antesDeCada runs before each entry with its number. An insert the row refuses is counted and the next entry
// follows; the first one the file refuses as a whole (locked by another program, read-only, disk full) ends
// the import, said in parada and paradaEm. Any other database error throws Erro.
// cancelado, when given, is read before each entry: once true, the import stops there.
ResumoImportacao importarEntradas(QSqlDatabase bd, const QList<EntradaTroca>& entradas,
                                  qint64 codigoCategoria, const std::function<void(int)>& antesDeCada = {},
                                  const bool* cancelado = nullptr);

// One step of a series (an import, a channel copy): counts the video as already in its category,
// stored or refused. False, with resumo.parada set, when the file refuses every write: the series
// stops there.
bool guardarNaSerie(SerieVideos& serie, const LinhaVideo& video, ResumoImportacao& resumo);

} // namespace mirvane
