#pragma once

#include "base/erro.h"

#include <QString>

namespace mirvane {

// What the service said when it refused a request for the key, each with a message of its own.
class ErroYouTube : public Erro {
public:
    enum class Motivo { chaveInvalida, cotaEsgotada, acessoNaoConfigurado, semChave };
    ErroYouTube(Motivo motivo, QString texto) : Erro(std::move(texto)), motivo_(motivo) {}
    Motivo motivo() const noexcept { return motivo_; }
    // Number of the catalogue message that tells the user.
    int mensagem() const noexcept;

private:
    Motivo motivo_;
};

inline int ErroYouTube::mensagem() const noexcept {
    switch (motivo_) {
    case Motivo::chaveInvalida:
        return 170;
    case Motivo::cotaEsgotada:
        return 171;
    case Motivo::acessoNaoConfigurado:
        return 172;
    case Motivo::semChave:
        return 173;
    }
    return 128;
}

// A video YouTube does not give: it does not exist (or is private), or its owner forbids playing it
// outside YouTube.
class ErroVideoIndisponivel : public Erro {
public:
    ErroVideoIndisponivel(bool incorporacaoProibida, QString texto)
        : Erro(std::move(texto)), incorporacaoProibida_(incorporacaoProibida) {}
    bool incorporacaoProibida() const noexcept { return incorporacaoProibida_; }
    int mensagem() const noexcept { return incorporacaoProibida_ ? 251 : 250; }

private:
    bool incorporacaoProibida_;
};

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
// message 430 followed by the service's own reason.
class ErroVideoBloqueado : public Erro {
public:
    ErroVideoBloqueado(QString status, QString motivo)
        : Erro(motivo.isEmpty() ? status : motivo), status_(std::move(status)), motivo_(std::move(motivo)) {}
    const QString& status() const noexcept { return status_; } // LOGIN_REQUIRED, ERROR, UNPLAYABLE...
    const QString& motivo() const noexcept { return motivo_; } // the service's text; may be empty
    int mensagem() const noexcept { return 430; }

private:
    QString status_;
    QString motivo_;
};

// An answer that is no description of the video asked for, each kind with words of its own, so that
// none of them reads as a failed connection. The service's reason, when it gave one, is plain text.
class ErroResposta : public Erro {
public:
    enum class Tipo {
        consentimento,          // YouTube's cookie consent page
        muitosPedidos,          // YouTube's 429
        malformada,             // not the JSON it should be: damaged or cut short
        outroVideo,             // about another video than the one asked for
        paginaWebInstancia,     // an instance answering a web page (a front end, a block page)
        muitosPedidosInstancia, // an instance's 429
        recusaInstancia,        // an instance refusing one video or search, with its reason
        instanciaSemYouTube,    // an instance refusing everything: it cannot reach YouTube now
    };
    ErroResposta(Tipo tipo, QString texto, QString motivo = QString(), qint64 esperaSegundos = -1)
        : Erro(std::move(texto)), tipo_(tipo), motivo_(std::move(motivo)), esperaSegundos_(esperaSegundos) {}
    Tipo tipo() const noexcept { return tipo_; }
    const QString& motivo() const noexcept { return motivo_; }
    int mensagem() const noexcept;
    // Whether the whole service is out for now, not only this video: a batch of lookups stops.
    bool servicoFora() const noexcept;
    // A 429 (YouTube's or an instance's): the service asks to be asked less often.
    bool muitosPedidos() const noexcept {
        return tipo_ == Tipo::muitosPedidos || tipo_ == Tipo::muitosPedidosInstancia;
    }
    // The seconds a 429's Retry-After asked to wait; -1 when it gave none.
    qint64 esperaSegundos() const noexcept { return esperaSegundos_; }

private:
    Tipo tipo_;
    QString motivo_;
    qint64 esperaSegundos_;
};

inline int ErroResposta::mensagem() const noexcept {
    switch (tipo_) {
    case Tipo::consentimento:
        return 431;
    case Tipo::muitosPedidos:
        return 432;
    case Tipo::malformada:
        return 433;
    case Tipo::outroVideo:
        return 435;
    case Tipo::paginaWebInstancia:
        return 436;
    case Tipo::recusaInstancia:
        return 437;
    case Tipo::instanciaSemYouTube:
        return 438;
    case Tipo::muitosPedidosInstancia:
        return 439;
    }
    return 433;
}

inline bool ErroResposta::servicoFora() const noexcept {
    return tipo_ == Tipo::consentimento || tipo_ == Tipo::muitosPedidos ||
           tipo_ == Tipo::paginaWebInstancia || tipo_ == Tipo::muitosPedidosInstancia ||
           tipo_ == Tipo::instanciaSemYouTube;
}

// The invidious service chosen without an instance it can ask: none is set (message 347), or the
// address is no http or https address (message 442), which is never requested.
class ErroSemInstancia : public Erro {
public:
    ErroSemInstancia() : Erro(QStringLiteral("No Invidious instance is set.")) {}
    explicit ErroSemInstancia(const QString& endereco)
        : Erro(QStringLiteral("The Invidious instance is not an http or https address: ") + endereco),
          mensagem_(442) {}
    int mensagem() const noexcept { return mensagem_; }

private:
    int mensagem_ = 347;
};

} // namespace mirvane
