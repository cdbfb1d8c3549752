serial=1234567
version=JUNT-12.84;
hardware=00000000
protection=0
