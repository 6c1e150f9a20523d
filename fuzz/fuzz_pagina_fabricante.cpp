// The maker's start page as it answers: its first line is the status and the Content-Type, the rest its
// body. Only a page of an HTML type within the size limit is shown, and always with an HTML type.
#include "comum.h"
#include "programa/paginaInicial.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    using namespace mirvane;
    const auto [linha, corpo] = fuzz::dividir(fuzz::bytes(dados, tamanho), QByteArray("\n"));
    const qsizetype espaco = linha.indexOf(' ');
    const int status = linha.left(espaco < 0 ? linha.size() : espaco).toInt();
    const QByteArray tipo = espaco < 0 ? QByteArray() : linha.mid(espaco + 1);
    const std::optional<QByteArray> mostrado = tipoPaginaFabricante(status, tipo, corpo);
    if (!mostrado)
        return 0;
    if (status < 200 || status > 299 || corpo.size() > tamanhoMaximoPaginaFabricante ||
        corpo.trimmed().isEmpty())
        __builtin_trap();
    const QByteArray essencia = mostrado->split(';').constFirst().trimmed().toLower();
    if (essencia != "text/html" && essencia != "application/xhtml+xml")
        __builtin_trap();
    return 0;
}
