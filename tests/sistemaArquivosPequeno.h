#pragma once

// For tests of writes on a real full or read-only file system: a small tmpfs mounted on a folder while
// the object lives (root only; montado() says whether it worked and motivo() why not).

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace mirvane::teste {

class SistemaArquivosPequeno {
public:
    SistemaArquivosPequeno(const QString& pasta, qint64 bytes) : pasta_(pasta) {
        if (::geteuid() != 0) {
            motivo_ = QStringLiteral("mounting a small tmpfs needs root");
            return;
        }
        QDir().mkpath(pasta_);
        const QByteArray opcoes = "size=" + QByteArray::number(bytes) + ",mode=0755";
        if (::mount("tmpfs", QFile::encodeName(pasta_).constData(), "tmpfs", 0, opcoes.constData()) != 0) {
            motivo_ =
                QStringLiteral("mount -t tmpfs failed: ") + QString::fromLocal8Bit(std::strerror(errno));
            return;
        }
        montado_ = true;
    }
    ~SistemaArquivosPequeno() {
        if (montado_)
            ::umount2(QFile::encodeName(pasta_).constData(), MNT_DETACH);
    }
    SistemaArquivosPequeno(const SistemaArquivosPequeno&) = delete;
    SistemaArquivosPequeno& operator=(const SistemaArquivosPequeno&) = delete;

    bool montado() const { return montado_; }
    const QString& motivo() const { return motivo_; }

    qint64 livre() const {
        struct statvfs s {};
        if (::statvfs(QFile::encodeName(pasta_).constData(), &s) != 0)
            return -1;
        return static_cast<qint64>(s.f_bavail) * static_cast<qint64>(s.f_bsize);
    }

    // Fills the file system with one file until at most deixar bytes are free.
    bool encher(qint64 deixar) {
        const int fd = ::open(QFile::encodeName(pasta_ + QStringLiteral("/enchimento")).constData(),
                              O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        const QByteArray bloco(4096, 'e');
        while (livre() > deixar) {
            const qint64 falta = livre() - deixar;
            if (::write(fd, bloco.constData(), static_cast<size_t>(std::min<qint64>(falta, bloco.size()))) <=
                0)
                break;
        }
        ::close(fd);
        return livre() <= deixar;
    }

    bool somenteLeitura() {
        return ::mount(nullptr, QFile::encodeName(pasta_).constData(), nullptr, MS_REMOUNT | MS_RDONLY,
                       nullptr) == 0;
    }

private:
    QString pasta_;
    QString motivo_;
    bool montado_ = false;
};

} // namespace mirvane::teste
