#include "nucleo/conexaoBiblioteca.h"

#include "biblioteca/buscaTitulos.h"
#include "biblioteca/manutencaoBanco.h"

namespace mirvane {

ConexaoBiblioteca::ConexaoBiblioteca(QString arquivo) : arquivo_(std::move(arquivo)) {}

bool ConexaoBiblioteca::abrir() {
    bd_ = QSqlDatabase();
    try {
        bd_ = abrirBancoDados(arquivo_);
        falha_.reset();
        iniciarIndiceTitulos(arquivo_);
        return true;
    } catch (const ErroBancoDados& e) {
        falha_ = e;
        return false;
    }
}

bool ConexaoBiblioteca::disponivel() {
    return aberta() || abrir();
}

void ConexaoBiblioteca::fechar() {
    if (antesDeFechar_)
        antesDeFechar_();
    bd_ = QSqlDatabase();
}

void ConexaoBiblioteca::comArquivoFechado(const std::function<void()>& passo) {
    if (antesDeFechar_)
        antesDeFechar_();
    try {
        comBancoFechado(bd_, arquivo_, passo);
    } catch (const ErroBancoDados& e) {
        if (!aberta())
            falha_ = e;
        throw;
    }
    falha_.reset();
}

} // namespace mirvane
