#pragma once

#include <QByteArray>
#include <QString>

// The per-user folder that holds the tunnel's credentials and configuration files.
// Linux: $XDG_RUNTIME_DIR/tolvara, or <temp>/tolvara-<uid> where that is unset;
// created mode 0700 and refused when it is a link or belongs to someone else.
// Windows: the user's own temp folder.
namespace PrivateTempDir {
// override non-empty: use that folder (with the same checks).
QString ensure(const QString& override, QString* error);
} // namespace PrivateTempDir

// Writes a file readable by the user alone, never following a link at its path.
bool writePrivateFile(const QString& path, const QByteArray& data, QString* error);
