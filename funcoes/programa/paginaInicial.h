#pragma once

#include "biblioteca/bancoDados.h"

#include <QList>
#include <QString>
#include <QUrl>

namespace mirvane {

class Catalogo;

// The small start page of ours, shown in the player area when the maker's page does not load: what
// to paste or type, the service in use with a link to Options, and the last videos played from the
// library, each a link that plays it. Its links live under enderecoPaginaInicial()'s host, so that the
// player's navigation callback takes them and no request ever leaves the program.
QUrl enderecoPaginaInicial();
QString montarPaginaInicial(const Catalogo& catalogo, const QString& nomeServico,
                            const QList<VideoTocado>& tocados);

// What a link of the start page asks for.
struct AcaoPaginaInicial {
    enum class Tipo { nenhuma, opcoes, tocar } tipo = Tipo::nenhuma;
    QString idVideo;
    qint64 categoria = 0;
};
// nenhuma for any address that is not one of the page's links.
AcaoPaginaInicial lerAcaoPaginaInicial(const QUrl& endereco);

} // namespace mirvane
