#pragma once

#include "base/erro.h"

#include <QByteArrayView>
#include <QString>

namespace mirvane {

// A file that could not be written: the system's error number (errno) with its text.
class ErroGravacao : public Erro {
public:
    ErroGravacao(const QString& texto, int codigo) : Erro(texto), codigo_(codigo) {}
    int codigo() const noexcept { return codigo_; }

private:
    int codigo_;
};

// Writes a file so that it is either wholly the new content or byte for byte what it was. The bytes go
// to a temporary file in the same folder, every write is checked and the file is synced to the disk
// before it takes the target's name in one rename. The rename replaces the directory entry itself:
// a symbolic link at the target is replaced, never written through. Whatever fails removes the
// temporary file and throws ErroGravacao with the system's reason.
class GravacaoSegura {
public:
    enum class Permissoes {
        doAntigo,   // the mode of the file it replaces; a new file gets 0666 less the umask
        somenteDono // 0600 from the first byte: the file holds a secret
    };

    explicit GravacaoSegura(QString caminho, Permissoes permissoes = Permissoes::doAntigo);
    ~GravacaoSegura();
    GravacaoSegura(const GravacaoSegura&) = delete;
    GravacaoSegura& operator=(const GravacaoSegura&) = delete;

    void escrever(QByteArrayView dados);
    // Syncs and renames over the target. semSubstituir: fails (EEXIST) when the target exists.
    void concluir(bool semSubstituir = false);

private:
    [[noreturn]] void falhar(const QString& passo, int codigo);

    QString caminho_;
    QString temporario_;
    int descritor_ = -1;
};

// The longest file name, in bytes of the file system's encoding, that GravacaoSegura can write in that
// folder: the file system's limit less what the temporary file's name adds to the target's.
qsizetype maiorNomeArquivo(const QString& pasta);

// The whole content in one GravacaoSegura.
void gravarArquivoSeguro(const QString& caminho, QByteArrayView dados,
                         GravacaoSegura::Permissoes permissoes = GravacaoSegura::Permissoes::doAntigo);

// Writes all of dados to an open descriptor, through short writes and interruptions; throws
// ErroGravacao when the system refuses (ENOSPC when a write takes nothing).
void escreverTudo(int descritor, QByteArrayView dados, const QString& nome);

} // namespace mirvane
