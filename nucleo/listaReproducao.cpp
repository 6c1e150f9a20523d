#include "nucleo/listaReproducao.h"

#include "base/erro.h"
#include "biblioteca/bancoDados.h"

namespace mirvane {

ListaReproducao::ListaReproducao() : ordem_(clausulaOrdem(3)) {}

void ListaReproducao::definirIds(const QStringList& ids) {
    // A video listed twice leads on from its first place.
    ids_.clear();
    for (const QString& id : ids)
        if (!ids_.contains(id))
            ids_.append(id);
}

void ListaReproducao::acompanhar(const QSqlDatabase& bd, const QString& idVideo, qint64 categoria) {
    limpar();
    if (categoria != 0 && bd.isOpen()) {
        try {
            if (videoNaCategoria(bd, idVideo, categoria)) {
                proximo_ = vizinhoNaCategoria(bd, idVideo, categoria, ordem_, 1);
                anterior_ = vizinhoNaCategoria(bd, idVideo, categoria, ordem_, -1);
                categoria_ = categoria;
                return;
            }
        } catch (const Erro&) {
            limpar();
        }
    }
    const qsizetype i = ids_.indexOf(idVideo);
    if (i < 0)
        return;
    if (i + 1 < ids_.size())
        proximo_ = ids_.at(i + 1);
    if (i > 0)
        anterior_ = ids_.at(i - 1);
}

void ListaReproducao::acompanharFeed(const QSqlDatabase& bd, const QString& idVideo,
                                     const FiltroFeed& filtro) {
    limpar();
    feed_ = filtro;
    if (!bd.isOpen())
        return;
    try {
        proximo_ = vizinhoNoFeed(bd, filtro, idVideo, 1);
        anterior_ = vizinhoNoFeed(bd, filtro, idVideo, -1);
    } catch (const Erro&) {
        proximo_.reset();
        anterior_.reset();
    }
}

void ListaReproducao::limpar() {
    categoria_ = 0;
    feed_.reset();
    proximo_.reset();
    anterior_.reset();
}

} // namespace mirvane
