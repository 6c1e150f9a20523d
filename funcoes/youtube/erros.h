#pragma once

#include "erro.h"

#include <QString>

namespace mirvane {

// Message of the catalogue that says YouTube changed its page.
inline constexpr int mensagemPaginaMudou = 270;

// An answer of YouTube (or of an instance) that is not empty but holds nothing the reader knows: the
// shapes moved, and an empty result would look like "nothing found". Commands show message 270.
class ErroPaginaMudou : public Erro {
public:
    explicit ErroPaginaMudou(const QString& onde)
        : Erro(QStringLiteral("YouTube changed its page; please update (") + onde + u')') {}
    int mensagem() const noexcept { return mensagemPaginaMudou; }
};

// A video the service knows but will not play here (sign-in, age, region, removed): commands show
// message 128 followed by the service's own reason.
class ErroVideoBloqueado : public Erro {
public:
    ErroVideoBloqueado(QString status, QString motivo)
        : Erro(motivo.isEmpty() ? status : motivo), status_(std::move(status)), motivo_(std::move(motivo)) {}
    const QString& status() const noexcept { return status_; } // LOGIN_REQUIRED, ERROR, UNPLAYABLE...
    const QString& motivo() const noexcept { return motivo_; } // the service's text; may be empty
    int mensagem() const noexcept { return 128; }

private:
    QString status_;
    QString motivo_;
};

} // namespace mirvane

namespace mirvane {

// The invidious service chosen without an instance to ask: commands show message 347.
class ErroSemInstancia : public Erro {
public:
    ErroSemInstancia() : Erro(QStringLiteral("No Invidious instance is set.")) {}
    int mensagem() const noexcept { return 347; }
};

} // namespace mirvane
