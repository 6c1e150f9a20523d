#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <cstdio>

#include <optional>

class QDBusMessage;
class QWidget;

namespace mirvane {

class ControlePlayer;
class Nucleo;

// The program as a media player of the desktop (MPRIS 2.2 on the session bus): panels show what plays
// and the media keys reach it. Registered as org.mpris.MediaPlayer2.mirvane, or with .instance<pid>
// when another copy holds that name.
class Mpris : public QObject {
    Q_OBJECT
public:
    // The player that controle drives in janela; next and previous are the core's.
    Mpris(Nucleo& nucleo, ControlePlayer* controle, QWidget* janela, QObject* pai);
    ~Mpris() override;

    // The name held on the bus; empty when there is no session bus.
    QString nomeServico() const { return nome_; }
    Nucleo& nucleo() const { return nucleo_; }
    ControlePlayer* controle() const { return controle_; }
    QWidget* janela() const { return janela_; }

    // The track id of the video playing (NoTrack when none).
    QDBusObjectPath idFaixa() const;
    QVariantMap metadados() const;
    QString estadoReproducao() const;
    // Play, pause and seek mean something: a video is in the player and it did not fail.
    bool podeControlar() const;

private:
    void avisarMudancas(const QVariantMap& mudancas);

    Nucleo& nucleo_;
    ControlePlayer* controle_;
    QWidget* janela_;
    QString nome_;
    bool comecou_ = false; // the video in the player has played
};

// A copy of the program that already runs (it holds org.mpris.MediaPlayer2.mirvane on the session bus)
// is handed endereco, when there is one, and raised. Gives the exit status of this copy once it has
// been (0; 1 when that copy did not take endereco for a video address, which it shows, and the reason
// went to erros); nothing when no copy runs or it did not answer, and this one opens its own window.
std::optional<int> entregarACopiaAberta(const QString& endereco, FILE* erros = stderr);

class AdaptadorMprisRaiz : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ canQuit)
    Q_PROPERTY(bool CanRaise READ canRaise)
    Q_PROPERTY(bool HasTrackList READ hasTrackList)
    Q_PROPERTY(QString Identity READ identity)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ supportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ supportedMimeTypes)
public:
    explicit AdaptadorMprisRaiz(Mpris* mpris);
    bool canQuit() const { return true; }
    bool canRaise() const { return true; }
    bool hasTrackList() const { return false; }
    QString identity() const;
    QString desktopEntry() const;
    // Video addresses: what the address box takes (OpenUri).
    QStringList supportedUriSchemes() const { return {QStringLiteral("http"), QStringLiteral("https")}; }
    QStringList supportedMimeTypes() const { return {}; }

public slots:
    void Raise();
    void Quit();

private:
    Mpris* mpris_;
};

class AdaptadorMprisPlayer : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(double Rate READ rate WRITE setRate)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(double Volume READ volume WRITE setVolume)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(double MinimumRate READ rate)
    Q_PROPERTY(double MaximumRate READ rate)
    Q_PROPERTY(bool CanGoNext READ canGoNext)
    Q_PROPERTY(bool CanGoPrevious READ canGoPrevious)
    Q_PROPERTY(bool CanPlay READ podeControlar)
    Q_PROPERTY(bool CanPause READ podeControlar)
    Q_PROPERTY(bool CanSeek READ podeControlar)
    Q_PROPERTY(bool CanControl READ canControl)
public:
    explicit AdaptadorMprisPlayer(Mpris* mpris);
    QString playbackStatus() const { return mpris_->estadoReproducao(); }
    double rate() const { return 1.0; }
    void setRate(double) {} // the player keeps its own speed
    QVariantMap metadata() const { return mpris_->metadados(); }
    double volume() const;
    void setVolume(double valor);
    qlonglong position() const;
    bool canGoNext() const;
    bool canGoPrevious() const;
    bool podeControlar() const;
    bool canControl() const { return true; }

public slots:
    void Next();
    void Previous();
    void Pause();
    void PlayPause();
    void Stop();
    void Play();
    void Seek(qlonglong Offset);
    void SetPosition(const QDBusObjectPath& TrackId, qlonglong Position);
    // Plays the video of an address as the command line does (Nucleo::tocarEndereco); an address that
    // names no video is shown and answered with an error.
    void OpenUri(const QString& Uri, const QDBusMessage& chamada);

signals:
    void Seeked(qlonglong Position);

private:
    Mpris* mpris_;
};

} // namespace mirvane
