// The exchange file reader: any bytes a user may open as an exchange file.
#include "base/erro.h"
#include "comum.h"
#include "formatos/arquivoTroca.h"

#include <QDate>
#include <QString>

namespace {

// Text the database would get: no surrogate half without its partner.
bool textoValido(const QString& s) {
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (s[i].isSurrogate())
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    using namespace mirvane;
    QList<EntradaTroca> entradas;
    const QByteArray conteudo = fuzz::bytes(dados, tamanho);
    try {
        entradas = lerArquivoTroca(conteudo);
    } catch (const ErroTroca& e) {
        // A fault's line is one of the file's: every line break takes at least one byte.
        if (e.motivo() == ErroTroca::Motivo::malFormado && (e.linha() < 1 || e.linha() > conteudo.size() + 1))
            __builtin_trap();
        return 0;
    } catch (const Erro&) {
        return 0;
    }
    int anterior = 0;
    for (const EntradaTroca& e : entradas) {
        // Entries come in order, with a code, a start time that is never negative, and storable text.
        if (e.numero <= anterior || e.codigo.isEmpty() || e.tempoSalvo < 0)
            __builtin_trap();
        for (const QString* s :
             {&e.codigo, &e.titulo, &e.canal, &e.duracao, &e.data, &e.descricao, &e.idCanal})
            if (!textoValido(*s))
                __builtin_trap();
        // A date read from the entry is one the library can store, or none.
        if (const QDate d = lerDataTroca(e.data);
            !d.isNull() && (!d.isValid() || d.year() < 1000 || d.year() > 9999))
            __builtin_trap();
        anterior = e.numero;
    }
    return 0;
}
