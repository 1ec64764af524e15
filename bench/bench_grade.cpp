// Scrolling a data-aware grid over a big query: 100,000 rows (or N) in a
// scratch database, read by a query dataset, shown in the grid; PgDn, End and
// Home are pressed and each screen is painted. Prints the time of the query's
// opening (the dataset reads every row then) and of each key with its paint.
//
//   bench_grade [N]
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

#include "controlsuite/Uxdbigrd.h"
#include "platform/dataset/FbQueryDataSet.h"
#include "platform/fb/FbDatabase.h"
#include "platform/fb/FbTransaction.h"

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int n = argc > 1 ? std::atoi(argv[1]) : 100000;
    QTemporaryDir dir;
    fb::Database db;
    db.setDatabaseName(dir.filePath(QStringLiteral("grade.fdb")));
    db.createDatabase(8192, QStringLiteral("WIN1252"), false);
    fb::WholeOperation::executeImmediate(db, QStringLiteral("create table BENEF (ID integer not null primary key, CPF_CNPJ varchar(14), "
                                       "NOME varchar(60), VALOR numeric(15,2), DATA_NASC date)"));
    QElapsedTimer timer;
    timer.start();
    fb::WholeOperation::executeImmediate(db, QStringLiteral(
        "execute block as declare i integer = 1; begin while (i <= %1) do begin "
        "insert into BENEF values (:i, lpad(:i, 11, '0'), 'BENEFICIARIO ' || :i, :i * 1.25, "
        "dateadd(mod(:i, 20000) day to date '1940-01-01')); i = i + 1; end end")
                            .arg(n));
    std::printf("rows stored:        %d in %lld ms\n", n, qint64(timer.elapsed()));

    fb::Transaction t(&db);
    TFbQueryDataSet q(&db, &t);
    q.SetSQL(QStringLiteral("select * from BENEF order by ID"));
    timer.restart();
    q.Open();
    std::printf("query opened:       %lld ms (the dataset reads its rows)\n", qint64(timer.elapsed()));

    TDataSource source(&q);
    TuxCustomDBGrid grid;
    grid.resize(800, 480);
    grid.SetDataSource(&source);
    grid.show();
    QTest::qWaitForWindowExposed(&grid);
    grid.setFocus();
    timer.restart();
    grid.viewport()->repaint();
    std::printf("first screen:       %.2f ms (%d rows shown)\n", timer.nsecsElapsed() / 1e6, grid.VisibleRowCount());

    auto press = [&](int key, Qt::KeyboardModifiers mods, int times, const char *name) {
        QElapsedTimer each;
        qint64 worst = 0, total = 0;
        for (int i = 0; i < times; ++i) {
            each.start();
            QTest::keyClick(&grid, Qt::Key(key), mods);
            grid.viewport()->repaint();
            const qint64 ns = each.nsecsElapsed();
            total += ns;
            worst = std::max(worst, ns);
        }
        std::printf("%-19s %d x, mean %.3f ms, worst %.3f ms, record %d\n", name, times, total / 1e6 / times,
                    worst / 1e6, q.RecNo());
    };
    press(Qt::Key_PageDown, Qt::NoModifier, 200, "PgDn:");
    press(Qt::Key_End, Qt::ControlModifier, 1, "Ctrl+End:");
    press(Qt::Key_PageUp, Qt::NoModifier, 200, "PgUp:");
    press(Qt::Key_Home, Qt::ControlModifier, 1, "Ctrl+Home:");
    press(Qt::Key_Down, Qt::NoModifier, 500, "Down:");
    return 0;
}
