#pragma once
// Saves the picture of a widget (QWidget::grab) under
// <build>/screens/<test>/<name>.png, so that anyone can look at every window
// and control after a build. The pictures are not compared.
#include <QDir>
#include <QString>
#include <QWidget>

namespace testsupport {

inline QString GravaTela(QWidget *widget, const QString &teste, const QString &nome)
{
    QString base = qEnvironmentVariable("ZORV_BUILD_DIR");
    if (base.isEmpty())
        base = QDir::currentPath();
    const QString pasta = base + QStringLiteral("/screens/") + teste;
    QDir().mkpath(pasta);
    const QString arquivo = pasta + QLatin1Char('/') + nome + QStringLiteral(".png");
    // The fastest compression: a few hundred pictures a run, looked at now and
    // then, where the default level cost 4% of a screen test's processor time.
    widget->grab().save(arquivo, "PNG", 80);
    return arquivo;
}

} // namespace testsupport
