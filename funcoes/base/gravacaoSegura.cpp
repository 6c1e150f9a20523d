#include "base/gravacaoSegura.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mirvane {

namespace {

QString nativo(const QString& caminho) {
    return QDir::toNativeSeparators(caminho);
}

// Moves the temporary file to its name; without replacing, the name must be free.
int renomear(const QByteArray& de, const QByteArray& para, bool semSubstituir) {
    if (!semSubstituir)
        return std::rename(de.constData(), para.constData()) == 0 ? 0 : errno;
    if (::renameat2(AT_FDCWD, de.constData(), AT_FDCWD, para.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without the flag: a second name never replaces either.
    if (::link(de.constData(), para.constData()) != 0)
        return errno;
    ::unlink(de.constData());
    return 0;
}

void sincronizarPasta(const QString& pasta) {
    const int fd = ::open(QFile::encodeName(pasta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    // The file is in place already: a folder that cannot be synced changes nothing the user could act on.
    ::fsync(fd);
    ::close(fd);
}

} // namespace

void escreverTudo(int descritor, QByteArrayView dados, const QString& nome) {
    const char* p = dados.data();
    qsizetype falta = dados.size();
    while (falta > 0) {
        const ssize_t n = ::write(descritor, p, static_cast<size_t>(falta));
        if (n < 0 && errno == EINTR)
            continue;
        const int codigo = n < 0 ? errno : ENOSPC;
        if (n <= 0)
            throw ErroGravacao(
                QStringLiteral("cannot write %1: %2").arg(nativo(nome), qt_error_string(codigo)), codigo);
        p += n;
        falta -= n;
    }
}

GravacaoSegura::GravacaoSegura(QString caminho, Permissoes permissoes) : caminho_(std::move(caminho)) {
    const QFileInfo info(caminho_);
    const QByteArray alvo = QFile::encodeName(caminho_);
    mode_t modo = permissoes == Permissoes::somenteDono ? 0600 : 0666;
    bool manterModo = false;
    struct stat antigo {};
    if (permissoes == Permissoes::doAntigo && ::lstat(alvo.constData(), &antigo) == 0 &&
        S_ISREG(antigo.st_mode)) {
        modo = antigo.st_mode & 07777;
        manterModo = true;
    }
    const QString base = info.dir().filePath(QLatin1Char('.') + info.fileName() + QStringLiteral(".grava-"));
    for (int tentativa = 0; descritor_ < 0; ++tentativa) {
        // At most ten characters (48 bits in base 36): acrescimoTemporario counts them.
        temporario_ = base + QString::number(QRandomGenerator::global()->generate64() & 0xFFFFFFFFFFFF, 36);
        descritor_ =
            ::open(QFile::encodeName(temporario_).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                   permissoes == Permissoes::somenteDono ? 0600 : 0666);
        if (descritor_ < 0 && (errno != EEXIST || tentativa >= 100)) {
            const int codigo = errno;
            temporario_.clear();
            throw ErroGravacao(
                QStringLiteral("cannot write %1: %2").arg(nativo(caminho_), qt_error_string(codigo)), codigo);
        }
    }
    // The old file's mode, not what the umask would make of it.
    if (manterModo && ::fchmod(descritor_, modo) != 0)
        falhar(QStringLiteral("write"), errno);
}

GravacaoSegura::~GravacaoSegura() {
    if (descritor_ >= 0)
        ::close(descritor_);
    if (!temporario_.isEmpty())
        ::unlink(QFile::encodeName(temporario_).constData());
}

void GravacaoSegura::falhar(const QString& passo, int codigo) {
    if (descritor_ >= 0)
        ::close(descritor_);
    descritor_ = -1;
    if (!temporario_.isEmpty())
        ::unlink(QFile::encodeName(temporario_).constData());
    temporario_.clear();
    throw ErroGravacao(
        QStringLiteral("cannot %1 %2: %3").arg(passo, nativo(caminho_), qt_error_string(codigo)), codigo);
}

void GravacaoSegura::escrever(QByteArrayView dados) {
    if (descritor_ < 0)
        throw ErroGravacao(QStringLiteral("cannot write %1: closed").arg(nativo(caminho_)), EBADF);
    try {
        escreverTudo(descritor_, dados, caminho_);
    } catch (const ErroGravacao& e) {
        falhar(QStringLiteral("write"), e.codigo());
    }
}

void GravacaoSegura::concluir(bool semSubstituir) {
    if (descritor_ < 0)
        throw ErroGravacao(QStringLiteral("cannot write %1: closed").arg(nativo(caminho_)), EBADF);
    if (::fsync(descritor_) != 0)
        falhar(QStringLiteral("write"), errno);
    const int fd = descritor_;
    descritor_ = -1;
    if (::close(fd) != 0)
        falhar(QStringLiteral("write"), errno);
    if (const int codigo =
            renomear(QFile::encodeName(temporario_), QFile::encodeName(caminho_), semSubstituir))
        falhar(QStringLiteral("replace"), codigo);
    temporario_.clear();
    sincronizarPasta(QFileInfo(caminho_).absolutePath());
}

qsizetype maiorNomeArquivo(const QString& pasta) {
    // ".", ".grava-" and ten characters around the target's name.
    constexpr long acrescimoTemporario = 18;
    long limite = ::pathconf(QFile::encodeName(pasta).constData(), _PC_NAME_MAX);
    if (limite <= 0)
        limite = 255;
    return std::max(1L, limite - acrescimoTemporario);
}

void gravarArquivoSeguro(const QString& caminho, QByteArrayView dados,
                         GravacaoSegura::Permissoes permissoes) {
    GravacaoSegura gravacao(caminho, permissoes);
    gravacao.escrever(dados);
    gravacao.concluir();
}

} // namespace mirvane
