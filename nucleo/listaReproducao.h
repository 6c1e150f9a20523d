#pragma once

#include "biblioteca/canaisSeguidos.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

namespace mirvane {

// Where next and previous lead from the video that plays: through the library category it was played
// from, in the order the library window lists it, else through the list it was chosen from (the
// results of the last search), in the order shown, or through the feed of the followed channels as its
// window lists it. They stop at the ends; a video in none has none.
class ListaReproducao {
public:
    ListaReproducao();

    // The videos of the list shown last (the results of a search), in their order.
    void definirIds(const QStringList& ids);
    const QStringList& ids() const { return ids_; }
    // The order the library window lists its categories in (one of the clausulaOrdem() texts).
    void definirOrdem(const QString& ordem) { ordem_ = ordem; }

    // Works next and previous out for the video idVideo played from the category (0: from none). A
    // library that cannot be read leaves the category out.
    void acompanhar(const QSqlDatabase& bd, const QString& idVideo, qint64 categoria);
    // The same for a video played from the feed as the feed window lists it (its filter), by lookups on
    // the feed's indexes, whatever its length; a video no longer in it has neither.
    void acompanharFeed(const QSqlDatabase& bd, const QString& idVideo, const FiltroFeed& filtro);
    // The feed's filter next and previous move through; nothing when they move through another list.
    const std::optional<FiltroFeed>& feed() const { return feed_; }
    // Nothing before or after: a video the player says nothing about (the 2015 player).
    void limpar();

    const std::optional<QString>& proximo() const { return proximo_; }
    const std::optional<QString>& anterior() const { return anterior_; }
    // The category next and previous move through; 0 when they move through the list.
    qint64 categoria() const { return categoria_; }

private:
    QStringList ids_;
    QString ordem_;
    qint64 categoria_ = 0;
    std::optional<FiltroFeed> feed_;
    std::optional<QString> proximo_, anterior_;
};

} // namespace mirvane
