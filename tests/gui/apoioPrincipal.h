#pragma once

// What window tests read and set of the program's state: the core holds it (the settings, the
// catalogue, the library connection, what is playing) and every window is handed it, so a test makes
// the core as main() does and reads it here. The windows' controls are reached by name
// (apoioJanelas.h); the windows a window made (the results, the compact window, the player session) are
// found in the object tree as any user of Qt finds them.
#include "apoioJanelas.h"
#include "frmPesquisa.h"
#include "frmSound.h"
#include "nucleo/nucleo.h"
#include "sessaoPlayer.h"
#include "unitPrincipal.h"

#include <QApplication>
#include <QSqlDatabase>

#include <memory>

namespace mirvane::teste {

// The program as the window run makes it: the core, then the main window it is handed to; they are let
// go in the other order.
inline void abrirPrograma(std::unique_ptr<Nucleo>& nucleo, std::unique_ptr<TformPrincipalYTB>& janela) {
    nucleo = std::make_unique<Nucleo>();
    janela = std::make_unique<TformPrincipalYTB>(*nucleo);
}
inline void fecharPrograma(std::unique_ptr<Nucleo>& nucleo, std::unique_ptr<TformPrincipalYTB>& janela) {
    janela.reset();
    nucleo.reset();
}

inline Configuracao& configuracaoDe(Nucleo& nucleo) {
    return nucleo.configuracao();
}

// The catalogue of the language in use, and that language's id ("EN", "PT").
inline const Catalogo& idiomaDe(const Nucleo& nucleo) {
    return nucleo.catalogo();
}
inline QString idIdiomaDe(const Nucleo& nucleo) {
    return nucleo.catalogo().id();
}

// The library connection; a test that damages the file lets it go first.
inline QSqlDatabase bibliotecaDe(const Nucleo& nucleo) {
    return nucleo.bd();
}
inline void fecharBibliotecaDe(Nucleo& nucleo) {
    nucleo.biblioteca().fechar();
}

// The library category plays and saved start times refer to ("0": none), as the library window and a
// play of the category set it.
inline QString categoriaTocadaDe(const Nucleo& nucleo) {
    return QString::number(nucleo.categoriaAtual());
}
inline void definirCategoriaTocada(Nucleo& nucleo, const QString& categoria) {
    nucleo.definirCategoriaAtual(categoria.toLongLong());
}

// The video last played (or put in place by a test), and the id its play asked for.
inline const DadosVideo& videoAtualDe(const Nucleo& nucleo) {
    return nucleo.videoAtual();
}
inline void definirVideoAtual(Nucleo& nucleo, const DadosVideo& video) {
    nucleo.definirVideoAtual(video);
}
inline void limparVideoAtual(Nucleo& nucleo) {
    DadosVideo nenhum;
    nenhum.redefinir();
    nucleo.definirVideoAtual(nenhum);
}
inline QString idTocadoDe(const Nucleo& nucleo) {
    return nucleo.pedidoAtual().id;
}

// What the main button does, as its text says: "PLAY" a video address, "SEARCH" anything else (else
// the text itself).
inline QString modoDe(const Nucleo& nucleo,
                      const std::source_location& onde = std::source_location::current()) {
    const QString texto = controle<QAbstractButton>(u"btnPlay", onde)->text();
    if (texto == nucleo.catalogo().texto(1))
        return QStringLiteral("PLAY");
    if (texto == nucleo.catalogo().texto(4))
        return QStringLiteral("SEARCH");
    return texto;
}

// Whether a click into the address box empties it, as the options set it.
inline bool limpaCampoDe(const Nucleo& nucleo) {
    return nucleo.configuracao().booleano(Configuracao::Chave::limparCampo);
}
inline void definirLimpaCampo(Nucleo& nucleo, bool limpar) {
    nucleo.configuracao().gravarBooleano(Configuracao::Chave::limparCampo, limpar);
}

inline QNetworkAccessManager& clienteHttpDe(Nucleo& nucleo) {
    return nucleo.rede();
}

// The service of the settings, as a command reads it at its start.
inline EscolhaServico servicoEscolhidoDe(const Nucleo& nucleo) {
    return nucleo.configuracao().escolhaServico();
}
inline std::unique_ptr<ServicoYouTube> servicoYouTubeDe(const Nucleo& nucleo) {
    return nucleo.servico();
}

namespace detalhe {
template <typename T> T* janelaDoPrograma(QAnyStringView nome) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == nome)
            if (T* t = qobject_cast<T*>(w))
                return t;
    return nullptr;
}
} // namespace detalhe

// The results window (made with the main window, shown or not) and the compact window while compact
// mode is on its way or on (else nullptr): top-level windows of their own.
inline TformPesquisa* resultadosDe() {
    return detalhe::janelaDoPrograma<TformPesquisa>(u"formPesquisa");
}
inline TformSound* compactoDe() {
    return detalhe::janelaDoPrograma<TformSound>(u"formSound");
}
// The player session of the main window.
inline SessaoPlayer* sessaoDe(const QWidget& principal) {
    return principal.findChild<SessaoPlayer*>(QStringLiteral("sessaoPlayer"), Qt::FindDirectChildrenOnly);
}

} // namespace mirvane::teste
