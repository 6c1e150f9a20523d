#pragma once

// Shared ground of the fuzz targets: the input as bytes, split in two where a target takes two texts.
#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <utility>

namespace mirvane::fuzz {

inline QByteArray bytes(const uint8_t* dados, size_t tamanho) {
    return QByteArray(reinterpret_cast<const char*>(dados), static_cast<qsizetype>(tamanho));
}

// Splits at the first separator line; without one, everything is the second part.
inline std::pair<QByteArray, QByteArray> dividir(const QByteArray& entrada, const QByteArray& separador) {
    const qsizetype i = entrada.indexOf(separador);
    if (i < 0)
        return {QByteArray(), entrada};
    return {entrada.left(i), entrada.mid(i + separador.size())};
}

} // namespace mirvane::fuzz
