#pragma once

// What the user types to follow a channel: its address, "@handle", its id "UC...", a /c/ or /user/ name.

#include "base/erro.h"

#include <QString>

#include <optional>

namespace mirvane {

struct PedidoCanal {
    enum class Tipo {
        id,            // "UC..."
        handle,        // "@name"
        usuario,       // a 2015 user name (/user/name)
        personalizado, // a custom address (/c/name)
    };
    Tipo tipo = Tipo::id;
    QString valor; // the id, "@name", or the name
};

// A channel found for a PedidoCanal: its id, and its name when the service said it.
struct CanalResolvido {
    QString id;
    QString nome;
    QString handle;
};

// Why a channel could not be followed, each with its message: the text names no channel (558), the
// service of the settings cannot look channels up by name (559), no channel has that name (560, with it).
class ErroCanal : public Erro {
public:
    ErroCanal(int mensagem, QString texto, QString valor = {})
        : Erro(std::move(texto)), mensagem_(mensagem), valor_(std::move(valor)) {}
    int mensagem() const noexcept { return mensagem_; }
    // What the message names (the name no channel has).
    const QString& valor() const noexcept { return valor_; }

private:
    int mensagem_;
    QString valor_;
};

// Reads "UC..." (letters, digits, "_" and "-"), "@handle", and addresses of the site (any scheme or
// none, www. or m., or a base address whose path holds youtube.com, as the fake server's) whose path is
// /channel/UC..., /@handle, /c/name or /user/name, with anything after it (/videos, a query); and a
// channel's feed address (feeds/videos.xml?channel_id=UC...). Nothing for anything else.
std::optional<PedidoCanal> reconhecerCanal(const QString& texto);

} // namespace mirvane
