#pragma once

#include <QList>
#include <QString>

// Processes that race each other for new ids: this test executable run with one hidden (DISABLED_) child
// test selected. Each child connects, says "ready", waits for "go" and then prints "id <n>" for every id
// it took; all children get "go" together.

// Starts the children with the environment variable set, lets them go and gathers the ids they printed.
// Fails the test when a child does not start or does not end well.
void RunRacingChildren(const QString &childTest, const QString &variable, const QString &value, int children,
                       QList<int> &ids, int finishMs = 30000);

// For the child: says it is ready and waits for the parent's "go".
void AnnounceReadyAndWaitForGo();
