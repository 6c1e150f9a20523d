#pragma once

// For tests of a write that fails for want of room: while a LimiteTamanhoArquivo lives, no file of the
// process can grow past the given size, and writing more fails with EFBIG (the signal that would end the
// process is ignored meanwhile). Folder permissions do not stop root; this does.

#include <csignal>

#include <sys/resource.h>

namespace mirvane::teste {

class LimiteTamanhoArquivo {
public:
    explicit LimiteTamanhoArquivo(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &antes_);
        sinalAntes_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limite = antes_;
        limite.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limite);
    }
    ~LimiteTamanhoArquivo() {
        setrlimit(RLIMIT_FSIZE, &antes_);
        std::signal(SIGXFSZ, sinalAntes_);
    }
    LimiteTamanhoArquivo(const LimiteTamanhoArquivo&) = delete;
    LimiteTamanhoArquivo& operator=(const LimiteTamanhoArquivo&) = delete;

private:
    rlimit antes_{};
    void (*sinalAntes_)(int) = nullptr;
};

} // namespace mirvane::teste
