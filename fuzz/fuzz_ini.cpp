// The INI reader (settings, language files, template setup): decoding, lines, keys, numbers.
#include "base/arquivoIni.h"
#include "comum.h"

#include <QString>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    using namespace mirvane;
    const QStringList linhas =
        ArquivoIni::dividirLinhas(ArquivoIni::decodificarTexto(fuzz::bytes(dados, tamanho)));
    const ArquivoIni ini(QString(), linhas);
    for (const char* secao : {"language", "messages", "config", "options", "setup", "youtube"}) {
        const QString s = QString::fromLatin1(secao);
        const QHash<QString, QString> valores = ini.lerSecao(s);
        // A few keys through the single-key readers (each one reads the whole file).
        int vezes = 0;
        for (auto it = valores.cbegin(); it != valores.cend() && vezes < 4; ++it, ++vezes) {
            ini.lerTexto(s, it.key());
            ini.lerInteiro(s, it.key(), -1);
        }
        ini.lerBooleano(s, QStringLiteral("fieldclean"), true);
        ini.contemChave(s, QStringLiteral("msg_count"));
    }
    return 0;
}
