#!/usr/bin/env python3
"""Draws the compact window's small animation (dados/imagens/som.gif): five LED equaliser bars,
24 x 16 pixels, looping. Run it again after changing the drawing; it needs only Python."""
import math
import struct
import sys

LARGURA, ALTURA = 24, 16
# 0 transparent, then the dim segments and the lit ones from the bottom up.
PALETA = [(0, 0, 0), (40, 46, 40), (76, 187, 23), (150, 205, 20), (245, 197, 24), (255, 140, 0), (222, 55, 48)]
QUADROS = 12
ATRASO_CS = 8  # hundredths of a second per frame


def altura_barra(barra, quadro):
    # Smooth, different motion for each bar, 1..8 segments.
    fase = 2 * math.pi * quadro / QUADROS
    v = 0.55 + 0.45 * math.sin(fase * (1 + barra % 3) + barra * 1.7)
    return max(1, min(8, round(1 + v * 7)))


def cor_segmento(segmento):
    return [2, 2, 2, 3, 3, 4, 5, 6][segmento]


def quadro(n):
    pixels = [0] * (LARGURA * ALTURA)
    for barra in range(5):
        x0 = barra * 5
        altura = altura_barra(barra, n)
        for seg in range(8):
            y = ALTURA - 1 - seg * 2  # one pixel lit, one dark between segments
            cor = cor_segmento(seg) if seg < altura else 1
            for x in range(x0, x0 + 3):
                pixels[y * LARGURA + x] = cor
    return pixels


def lzw(indices, bits_minimos):
    limpar = 1 << bits_minimos
    fim = limpar + 1
    dicionario = {(i,): i for i in range(limpar)}
    proximo = fim + 1
    bits = bits_minimos + 1
    saida, acumulado, n_acumulado = bytearray(), 0, 0

    def emitir(codigo):
        nonlocal acumulado, n_acumulado
        acumulado |= codigo << n_acumulado
        n_acumulado += bits
        while n_acumulado >= 8:
            saida.append(acumulado & 0xFF)
            acumulado >>= 8
            n_acumulado -= 8

    emitir(limpar)
    atual = ()
    for i in indices:
        tentativa = atual + (i,)
        if tentativa in dicionario:
            atual = tentativa
            continue
        emitir(dicionario[atual])
        if proximo < 4096:
            dicionario[tentativa] = proximo
            proximo += 1
            if proximo > (1 << bits) and bits < 12:
                bits += 1
        else:
            emitir(limpar)
            dicionario = {(k,): k for k in range(limpar)}
            proximo, bits = fim + 1, bits_minimos + 1
        atual = (i,)
    if atual:
        emitir(dicionario[atual])
    emitir(fim)
    if n_acumulado:
        saida.append(acumulado & 0xFF)
    return bytes(saida)


def blocos(dados):
    out = bytearray()
    for i in range(0, len(dados), 255):
        parte = dados[i:i + 255]
        out.append(len(parte))
        out += parte
    out.append(0)
    return bytes(out)


def gif():
    paleta = PALETA + [(0, 0, 0)] * (8 - len(PALETA))
    out = bytearray(b"GIF89a")
    out += struct.pack("<HHBBB", LARGURA, ALTURA, 0xF0 | 2, 0, 0)  # global table of 8 colours
    for r, g, b in paleta:
        out += bytes((r, g, b))
    out += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"  # loop for ever
    for n in range(QUADROS):
        out += b"\x21\xF9\x04" + struct.pack("<BHBB", 0x09, ATRASO_CS, 0, 0)  # restore background, index 0 clear
        out += b"\x2C" + struct.pack("<HHHHB", 0, 0, LARGURA, ALTURA, 0)
        out.append(3)
        out += blocos(lzw(quadro(n), 3))
    out += b"\x3B"
    return bytes(out)


if __name__ == "__main__":
    destino = sys.argv[1] if len(sys.argv) > 1 else "dados/imagens/som.gif"
    with open(destino, "wb") as f:
        f.write(gif())
