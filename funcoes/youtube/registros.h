#pragma once

// The program's own records of what a YouTube service gives: every service fills these, and the
// windows, the library and the results page see nothing else of it.

#include <QList>
#include <QString>

namespace mirvane {

// Durations kept for a broadcast, which has no length yet: numbers, so that every duration stays a
// number in the library and in exchange files; they show as the words of the user's language.
inline constexpr qint64 duracaoAoVivo = -1;
inline constexpr qint64 duracaoAgendada = -2;

// What the program knows about a video looked up by the play command.
struct DadosVideo {
    QString id;
    QString titulo;
    QString duracao;       // whole seconds, "0" when the feed gives none; duracaoAoVivo, duracaoAgendada
    QString visualizacoes; // grouped by thousands
    QString dataEnvio;     // user's short date
    QString gostei{QStringLiteral("X")};
    QString naoGostei{QStringLiteral("X")};
    QString autor;
    QString idCanal;
    QString descricao;
    // Looked up without the API (oEmbed): what it does not give is unknown, not empty.
    bool parcial = false;

    // The values every lookup starts from.
    void redefinir() {
        *this = DadosVideo{};
        duracao = QStringLiteral("0");
    }
};

// Texts of the user's language on the results page.
struct TextosPesquisa {
    QString visualizacoes;            // "%s views"; empty: the count alone
    QString aoVivo;                   // the time of a live broadcast
    QString agendado;                 // the time of an upcoming one
    QString semResultados;            // the template's %ytbnoresults%
    QString idioma;                   // the page's language ("ar"); empty: the template's own
    bool direitaParaEsquerda = false; // the language is written right to left (the page mirrors)
};

// The values of one result as the page shows them.
struct EntradaPesquisa {
    QString id;
    QString titulo;
    QString imagem;                             // thumbnail address
    QString tempo;                              // "mm:ss" or "hh:mm:ss"; empty when unknown
    QString visualizacoes{QStringLiteral("0")}; // grouped count and " visualizações", or "0"
    QString canal;
    QString data; // upload date, the user's short date (approximate where the site said "3 days
                  // ago"); empty when the service gives none
    // What the library keeps when the result is added to a category.
    QString idCanal;     // "UC..."; empty when unknown
    qint64 segundos = 0; // the duration; 0 unknown; duracaoAoVivo, duracaoAgendada
};

// One upload of a channel, as the channel import window lists it.
struct VideoCanal {
    QString id; // the 11-character video identifier
    QString titulo;
    QString data;  // upload date, the user's short date
    QString tempo; // duration in whole seconds, decimal digits; duracaoAoVivo, duracaoAgendada
    QString descricao;
};

// How much of a channel to list (the items of the window's list size chooser).
// primeiraPagina: the service's first page of uploads, whatever its size (a followed channel whose feed
// failed).
enum class QuantidadeCanal { todos = 0, ultimos25 = 1, ultimos50 = 2, primeiraPagina = 3 };

// One search result of the keyless services: what the results page shows, and what the page of
// the site gave besides (the library keeps the channel and the date when the video is added).
struct ItemPesquisa {
    EntradaPesquisa entrada;
    QString idCanal;   // "UC..."; empty when the answer named none
    QString data;      // user's short date, approximate when the site gave "3 days ago"; empty unknown
    QString descricao; // the snippet the site shows, not the whole description
    bool aoVivo = false;
    bool agendado = false; // an upcoming broadcast or premiere
};

// One page of search results and the token of the next one (empty: no more).
struct PaginaPesquisa {
    QList<ItemPesquisa> itens;
    QString continuacao;
};

// One page of a channel's uploads and the token of the next one (empty: no more). alerta holds the
// site's own words when it answered with a notice instead of a list (a channel without uploads).
struct PaginaCanalWeb {
    QList<VideoCanal> videos;
    QString continuacao;
    QString alerta;
};

} // namespace mirvane
