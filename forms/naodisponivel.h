#pragma once
// Commands whose work comes with a later version of the library: they say so and change nothing.

#include <QString>

class QWidget;

namespace zeran {

// Shows "<comando> ainda não está disponível nesta versão do sistema." as information through the
// dialog seam; comando is already translated and carries its article ("A estação de pesagem").
void naoDisponivel(QWidget* parent, const QString& comando);

} // namespace zeran
