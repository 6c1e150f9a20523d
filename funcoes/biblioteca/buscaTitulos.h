#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QSqlDatabase>
#include <QString>
#include <QStringView>

#include <memory>
#include <utility>
#include <vector>

namespace mirvane {

// The title search of the library: which videos have a title that contains the search text, letter
// case ignored for all of Unicode, where "%" in the text stands for any run of characters and "_" for
// exactly one (LIKE '%text%' on the lowered titles).
//
// Stepping through a million rows in SQLite takes far longer than a search may, so the program keeps
// every title, lowered, in memory: one index per run, shared by every window and connection, filled in
// the background from the start. Titles added since are read by their row numbers (which only grow);
// the file keeps one counter, raised by triggers of plain SQL whenever a title changes or a video goes,
// so that what another copy of the program or another tool did is seen, and the titles are then read
// again. What this program itself changes is applied to the index at once.

// The lowered form that searches compare: lower case by QString's Unicode mapping, in UTF-8.
QByteArray minusculasBusca(QStringView texto);
// The same for a text in UTF-8, as the titles come from the file, a good deal faster.
QByteArray minusculasUtf8(QByteArrayView texto);

// What a title must match for one search text.
class PadraoBusca {
public:
    explicit PadraoBusca(const QString& busca);
    // titulo is a lowered form (minusculasBusca).
    bool casa(QByteArrayView titulo) const;
    // The lowered pattern, "%" + search + "%".
    const QByteArray& texto() const { return texto_; }
    // The longest run of the pattern without wildcards: every matching title contains it.
    QByteArrayView literal() const { return literal_; }

private:
    QByteArray texto_;
    QByteArrayView literal_;
    std::vector<QByteArrayView> outros_; // the other runs without wildcards
    bool soLiteral_ = false;             // nothing but the two "%" around the search text
};

// Starts filling the index for the library file in the background (the program calls it once the
// library is open); nothing happens when it holds or is filling that file already.
void iniciarIndiceTitulos(const QString& arquivo);

// Stops a filling, waits for its end, and forgets the titles: before the file is compacted, repaired or
// replaced, after which the index is started again.
void esquecerIndiceTitulos();

// Brings the index up to date with the file as bd sees it, without searching: a window calls it while
// the user types the search text, on a thread of its own, so that the search after it does not wait.
void prepararIndiceTitulos(const QSqlDatabase& bd);

// The row numbers of the videos whose title matches, ascending. The index is first brought up to date
// with the file as bd sees it; while it is still filling, this waits for the rest of the filling. Inside
// a write transaction of bd the rows themselves are searched (the index holds only what was committed).
std::shared_ptr<const std::vector<qint64>> buscarTitulos(const QSqlDatabase& bd, const QString& busca);

// What one transaction of this program did to the titles of a file: the counter of the file before
// and after it, the row numbers it removed and the rows whose titles it set.
struct MudancaTitulos {
    qint64 antes = 0;
    qint64 depois = 0;
    std::vector<qint64> removidos;
    std::vector<std::pair<qint64, QString>> alterados;
};

// Applies a committed change of this program to the index (or has it read again when that is not
// enough to be sure of it).
void registrarMudancaTitulos(const QString& arquivo, MudancaTitulos mudanca);

} // namespace mirvane
