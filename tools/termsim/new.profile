# A new terminal with much fitted: CAN, RS-485, voice, inputs 7-8, second SIM,
# accelerometer, built-in GLONASS, Wi-Fi, SD card, Bluetooth, cameras, SSL.
serial=1234567
version=HEXL-12.84;
hardware=E0000C7F
protection=0
