#pragma once

#include <QByteArray>
#include <QString>
#include <exception>
#include <utility>

namespace mirvane {

// The one exception type of the program: data and network functions throw it, commands catch it
// and report by message number.
class Erro : public std::exception {
public:
    explicit Erro(QString texto) : texto_(std::move(texto)), utf8_(texto_.toUtf8()) {}
    const QString& texto() const noexcept { return texto_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString texto_;
    QByteArray utf8_;
};

// The user gave the work up (a Cancel): what was done stays, nothing more is done.
class ErroCancelado : public Erro {
public:
    ErroCancelado() : Erro(QStringLiteral("Cancelled.")) {}
};

} // namespace mirvane
