#pragma once

#include "base/gravacaoSegura.h"

#include <QHash>
#include <QLocale>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace mirvane {

class ArquivoIni;
struct EscolhaServico;

// The program's settings (config.ini): every key the program reads or writes stands once in the
// table of configuracao.cpp with its section, name and default, and only this class reads or writes
// the file. A write that changes a value says so in mudou().
class Configuracao : public QObject {
    Q_OBJECT
public:
    enum class Chave {
        versao,              // [version] version: the version installed, shown by About
        versaoAtualizacao,   // [version] update: the build the update check compares
        idioma,              // [language] default: the language file, inside lang/
        quantidadeMensagens, // [language] msg_count: that file's count, for older copies
        limparCampo,         // [options] fieldclean: what is typed into the address box replaces its text
        modeloPesquisa,      // [options] template: the results page's template, inside templates_search/
        servico,             // [youtube] servico: v2, v3, web or invidious
        chaveApi,            // [youtube] chave: the Data API key of v3
        instancia,           // [youtube] instancia: the Invidious instance's address
        geometriaPrincipal,  // [window] main: the main window's place and size, "x,y,width,height"
        principalMaximizada, // [window] main_maximized: the main window was maximised
        tamanhoBiblioteca,   // [window] library: the library window's size, "width,height"
        bibliotecaAberta,    // [library] library: the library last chosen in the library window (its code)
        categoriaAberta,     // [library] category: the category last chosen there (its code)
        ordemBiblioteca,     // [library] order: the position of the order chosen there
        intervaloFeed, // [feed] intervalo: minutes between refreshes of the followed channels, 0 by hand
        notificarFeed, // [feed] notificacao: a desktop notification says how many new videos came in
    };
    Q_ENUM(Chave)

    // The file at caminho, read now. It holds the key: whatever writes it makes it its owner's alone.
    // somenteLeitura: writes stay in memory and the file is never touched (the command line).
    explicit Configuracao(const QString& caminho, bool somenteLeitura = false, QObject* pai = nullptr);
    ~Configuracao() override;

    // The value, or the key's default when the file has none (a number that is no number, too).
    QString texto(Chave chave) const;
    int inteiro(Chave chave) const;
    bool booleano(Chave chave) const;
    bool contem(Chave chave) const;

    // False when the file could not be written (ultimaFalha says why); the value holds in memory all
    // the same, for this run.
    bool gravarTexto(Chave chave, const QString& valor);
    bool gravarInteiro(Chave chave, int valor);
    bool gravarBooleano(Chave chave, bool valor);

    // The YouTube service the settings choose, with its key and instance. comAmbiente: the key of
    // MIRVANE_YOUTUBE_KEY, when set, stands for this run in place of the stored one (false: as stored,
    // for Options to show).
    EscolhaServico escolhaServico(bool comAmbiente = true) const;
    // Writes servico, chave and instancia, each through mudou().
    bool gravarEscolhaServico(const EscolhaServico& escolha);

    // Reads the file again (another program may have changed it).
    void recarregar();
    // Another file in place of this one, read now (tests put one on a full disk); gives the one it
    // replaces.
    std::unique_ptr<ArquivoIni> trocarArquivo(std::unique_ptr<ArquivoIni> arquivo);

    QString caminho() const;
    // Why the last write failed; nothing after a write that succeeded.
    const std::optional<ErroGravacao>& ultimaFalha() const;

Q_SIGNALS:
    void mudou(Configuracao::Chave chave);

private:
    bool gravar(Chave chave, const QString& valor);

    std::unique_ptr<ArquivoIni> arquivo_;
    bool somenteLeitura_;
    QHash<Chave, QString> naMemoria_; // what a read-only settings "wrote"
};

// The language file the settings name ([language] default, a name inside pastaIdiomas) when it can be
// read; otherwise the one of the system's language (idiomaDoSistema), written to the
// settings with its message count when that count is a good one (in memory when they cannot be written).
QString idiomaConfigurado(Configuracao& config, const QString& pastaIdiomas, QLocale::Language idiomaSistema);

} // namespace mirvane
