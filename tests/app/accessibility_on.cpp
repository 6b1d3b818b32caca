// The platform accessibility switched on through Qt's private API, as Qt's own tests do.
#include "accessibility_on.h"

#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <QAccessible>

bool switchAccessibilityOn() {
  QPlatformIntegration* platform = QGuiApplicationPrivate::platformIntegration();
  QPlatformAccessibility* accessibility = platform ? platform->accessibility() : nullptr;
  if (!accessibility) return false;
  accessibility->setActive(true);
  return QAccessible::isActive();
}
