#include "resumoImportacao.h"

#include "base/catalogo.h"
#include "formatos/arquivoTroca.h"

namespace mirvane {

namespace {
const QString quebra = QStringLiteral("\r\n");
} // namespace

QString textoParada(const Catalogo& idioma, BloqueioEscrita parada, int paradaEm) {
    int motivo = 0;
    switch (parada) {
    case BloqueioEscrita::nenhum:
        return {};
    case BloqueioEscrita::ocupado:
        motivo = 240;
        break;
    case BloqueioEscrita::somenteLeitura:
        motivo = 241;
        break;
    case BloqueioEscrita::discoCheio:
        motivo = 242;
        break;
    }
    return idioma.formatar(motivo, {QString::number(paradaEm)});
}

QString textoResumo(const Catalogo& idioma, const ResumoImportacao& r) {
    QString contagem =
        idioma.formatar(112, {quebra, quebra, QString::number(r.copiados), quebra, QString::number(r.falhas),
                              quebra, QString::number(r.existentes)});
    if (r.ignorados > 0)
        contagem += quebra + idioma.formatar(503, {QString::number(r.ignorados)});
    if (r.cancelado)
        return idioma.texto(471) + quebra + quebra + contagem;
    if (r.parada == BloqueioEscrita::nenhum)
        return contagem;
    return textoParada(idioma, r.parada, r.paradaEm) + quebra + quebra + contagem;
}

} // namespace mirvane
