#include "videoEndereco.h"

#include "enderecos.h"

namespace mirvane {

QString extrairIdVideo(const QString& endereco) {
    QString candidato;
    if (const auto p = endereco.indexOf(QLatin1String("v=")); p >= 0)
        candidato = endereco.mid(p + 2, 11);
    else if (const auto q = endereco.indexOf(QLatin1String("video_id=")); q >= 0)
        candidato = endereco.mid(q + 9, 11);
    // A "&" inside the eleven characters means the identifier was shorter: "v=abc&t=5" gives
    // nothing. Text that ends early gives a shorter candidate, which ehEnderecoVideo refuses by
    // its length.
    if (candidato.contains(u'&'))
        return {};
    return candidato;
}

bool ehEnderecoVideo(const QString& texto) {
    // Only A-Z are lowered, as the address test has always done.
    QString copia = texto;
    for (auto& c : copia)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    if (!copia.contains(dominioSite()))
        return false;
    // Read from texto, not from the lowered copia, so a "V=" in capitals is not taken for "v=".
    return extrairIdVideo(texto).size() == 11;
}

} // namespace mirvane
