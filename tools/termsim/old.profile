# An old terminal: firmware 9.50 (number 950), so whatever the tool shows or
# checks only from firmware 9.51 on stays out.
serial=1234567
version=DURM-9.50;
hardware=00000000
protection=0
